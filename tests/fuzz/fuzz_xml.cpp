// The web service's XML replies (sign-in and refresh user documents, room rows of the lobby,
// quick join and rejoin, the friend centre's and the picture tiles' rows) and the room XML
// another player sends with an invitation.
#include <QCoreApplication>
#include <QDir>

#include "FuzzInput.h"
#include "app/GlobalObject.h"
#include "channels/InvitationRoom.h"
#include "platform/SharedObject.h"
#include "platform/XmlDocument.h"
#include "platform/XmlElement.h"
#include "profile/XmlRows.h"
#include "room/RoomRowReader.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    SharedObject::setDefaultFolder(QDir::tempPath() + QStringLiteral("/quorvel-fuzz-xml"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = fuzzText(data, size);
    if (const auto doc = XmlDocument::parse(text))
        for (const XmlElement& row : doc->elementsByTagName(QStringLiteral("ds")))
            RoomRowReader::read(row);
    bool ok = false;
    RoomRowReader::lobbyRows(text, &ok);
    RoomRowReader::firstRow(text);
    InvitationRoom::roomName(text);
    InvitationRoom::take(text);
    for (const QString& rowName : {QStringLiteral("friendtable"), QStringLiteral("ds")})
        if (const auto rows = XmlRows::rows(text, rowName))
            for (const XmlRows::Row& row : *rows)
                XmlRows::cell(row, QStringLiteral("nickname"));
    if (const auto document = GlobalObject::userDocument(text))
        GlobalObject::UpdateUserInfo(*document);
    return 0;
}
