#pragma once

#include <memory>

#include <QStringList>

class XmlElement;

// Reads the web service's user document (sign-in and refresh replies) into the sign-in state:
// the user key, the signed-in user's fields, the channel hosts, the address and the pass card.
class UserDocument {
public:
    // A friend list or blacklist holds a few hundred ids; ids past this many are not read.
    static constexpr int MaxIds = 10000;

    static void read(const XmlElement& root);
    // The ids between the commas of a list, at most MaxIds of them; an empty text is one empty
    // id. The rest of the text is never split.
    static std::shared_ptr<QStringList> ids(const QString& text);
};
