// The notebook: notes go out whole, and a paste from the clipboard is cut to what one chat line
// shows before it is laid out.
#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QTest>

#include "app/Size.h"
#include "seats/jishiben.h"
#include "skins/SkinButton.h"

class tst_Notebook : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { Size::setClient(640, 960); }
    void cleanupTestCase() { Size::clear(); }

    void pastedNotesAreCutAndGoOutWhole()
    {
        jishiben notebook;
        notebook.show();
        QSignalSpy sent(&notebook, &jishiben::SendJSBToPublic);
        const QString typed = QStringLiteral("5号金水\n");
        notebook.txtJSB->setPlainText(typed);
        notebook.txtJSB->moveCursor(QTextCursor::End);
        QApplication::clipboard()->setText(QString(1 << 16, u'x'));
        notebook.txtJSB->paste();
        const QString notes = typed + QString(jishiben::MaxChars - typed.size(), u'x');
        QCOMPARE(notebook.txtJSB->toPlainText(), notes);

        QTest::mouseClick(notebook.btnSend, Qt::LeftButton);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0][0].toString(), notes);
    }
};

QTEST_MAIN(tst_Notebook)
#include "tst_Notebook.moc"
