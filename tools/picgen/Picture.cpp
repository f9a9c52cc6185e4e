/*
 * Keeps the shared picture list as a function-local static, so static initialisers in other files
 * find it built.
 */
#include "Picture.h"

std::vector<Picture>& Picture::all()
{
    static std::vector<Picture> pictures;
    return pictures;
}

Picture::Add::Add(std::initializer_list<Picture> pictures) : Add(std::vector<Picture>(pictures)) {}

Picture::Add::Add(const std::vector<Picture>& pictures)
{
    for (const Picture& p : pictures)
        all().push_back(p);
}
