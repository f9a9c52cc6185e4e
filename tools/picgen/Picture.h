#pragma once

#include <functional>
#include <vector>

#include <QImage>
#include <QString>

// One picture the program names, made here because the originals are not ours to ship.
// Each Pictures*.cpp file registers its pictures with a static Picture::Add.
struct Picture {
    QString path; // exactly as the code names it, e.g. "Images/2015/loadbg.jpg"
    std::function<QImage()> paint;

    static std::vector<Picture>& all();
    struct Add {
        Add(std::initializer_list<Picture> pictures);
        explicit Add(const std::vector<Picture>& pictures);
    };
};
