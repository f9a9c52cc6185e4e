#pragma once

// Converts units of the 640×960 portrait design grid into device pixels with one factor for
// both directions (the smaller of width/640 and height/960), so every screen keeps its
// proportions and fits. Fed once at start-up; before that every conversion gives 0.
class Size {
public:
    static double ClientWidth();
    static double ClientHeight();
    static void setClient(double width, double height);
    // Back to "not fed yet" (tests).
    static void clear();

    static int GetHeight(double v);
    static int GetWidth(double v);
};
