#pragma once

class UserActionPanel_ShuPing;

// The player panel's element tree, made once with the panel: the title strip with the seat's
// title and "关闭", the profile rows, the lovers' row and the tile of eighteen buttons. Sizes
// come from `Size` once, when built. In the tile, the fourteen seat buttons take a cell only
// while shown, so the others close up; the four social buttons always keep theirs.
class UserActionPanelLayout {
public:
    static void build(UserActionPanel_ShuPing& panel);
    // Places the title box, the content box and the close button for the panel's size.
    static void place(UserActionPanel_ShuPing& panel);
};
