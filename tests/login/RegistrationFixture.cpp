#include "RegistrationFixture.h"

#include <QInputMethodEvent>
#include <QLineEdit>
#include <QtTest>

#include "app/AlertShow.h"
#include "app/AppConfig.h"
#include "app/AppStyle.h"
#include "app/Global.h"
#include "app/GlobalObject.h"
#include "app/MyLabel.h"
#include "app/Size.h"
#include "login/reg.h"
#include "platform/ManualClock.h"
#include "skins/SkinButton.h"

const QByteArray RegistrationFixture::ApiKey = "R3gK3yR3gK3y0001";
const QString RegistrationFixture::SharedTail = QStringLiteral(",tailwa,tailwb,tailwc,tailwd");

RegistrationFixture::RegistrationFixture() = default;
RegistrationFixture::~RegistrationFixture() = default;

bool RegistrationFixture::startService()
{
    if (!m_ca.ok() || !m_web.start(m_ca.certFile(), m_ca.keyFile()))
        return false;
    Size::setClient(640, 960);
    AppStyle::install();
    m_web.setPage("/2015/checkreg.aspx", [this](const FakeRequest&) { return m_pageReply; });
    return true;
}

void RegistrationFixture::openForm(const QString& forbiddenWords)
{
    AppConfig config;
    config.webHost = m_web.host();
    config.apiKey = QString::fromLatin1(ApiKey);
    config.extraCaFile = m_ca.caFile();
    config.dataDir = m_dir.path();
    config.filtstr = forbiddenWords.isEmpty() ? AppConfig::defaultForbiddenWords() + SharedTail : forbiddenWords;
    AppConfig::setCurrent(config);
    m_clock = std::make_unique<ManualClock>(
        QDateTime(QDate(2026, 12, 15), QTime(17, 58, 51), Qt::OffsetFromUTC, 8 * 3600));
    m_pageReply = "1";
    m_web.setReply("User.Reg", "1");

    m_window = std::make_unique<QWidget>();
    // The sign-in screen beneath, as a plain colour.
    QPalette palette = m_window->palette();
    palette.setColor(QPalette::Window, QColor(0x20, 0x50, 0x90));
    m_window->setPalette(palette);
    m_window->setAutoFillBackground(true);
    m_window->resize(640, 960);
    Alert::setHost(m_window.get());
    m_form = new reg(&m_main, m_window.get());
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    m_form->Show();
}

void RegistrationFixture::closeForm()
{
    m_window.reset();
    m_form = nullptr;
    Alert::setHost(nullptr);
    Global::tearDown();
    GlobalObject::tearDown();
    m_clock.reset();
}

void RegistrationFixture::useWebHost(const QString& host)
{
    AppConfig config = AppConfig::current();
    config.webHost = host;
    AppConfig::setCurrent(config);
    Global::tearDown();
    GlobalObject::tearDown();
}

QLineEdit* RegistrationFixture::input(const QString& name) const
{
    return m_form->findChild<QLineEdit*>(name);
}

MyLabel* RegistrationFixture::label(const QString& name) const
{
    return m_form->findChild<MyLabel*>(name);
}

SkinButton* RegistrationFixture::button(const QString& name) const
{
    return m_form->findChild<SkinButton*>(name);
}

void RegistrationFixture::commit(QLineEdit* edit, const QString& text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(edit, &event);
}

void RegistrationFixture::fill(const RegFields& f)
{
    const std::pair<const char*, QString> values[] = {
        {"txtAccount", f.account},     {"txtNickName", f.nick}, {"txtPassword", f.password},
        {"txtPassword1", f.password1}, {"txtQQ", f.qq},         {"txtEmail", f.email},
        {"txtTel", f.tel}};
    for (const auto& [name, value] : values) {
        input(name)->clear();
        commit(input(name), value);
        QCOMPARE(input(name)->text(), value);
    }
}

void RegistrationFixture::leave(QLineEdit* edit)
{
    QTest::mouseClick(edit, Qt::LeftButton);
    QTRY_VERIFY(edit->hasFocus());
    QLineEdit* next = edit == input("txtQQ") ? input("txtEmail") : input("txtQQ");
    QTest::mouseClick(next, Qt::LeftButton);
    QTRY_VERIFY(!edit->hasFocus());
}

QStringList RegistrationFixture::openAlerts() const
{
    QStringList messages;
    for (AlertShow* box : m_window->findChildren<AlertShow*>())
        if (box->isOpen())
            messages << box->message();
    return messages;
}

QStringList RegistrationFixture::alertTitles() const
{
    QStringList titles;
    for (AlertShow* box : m_window->findChildren<AlertShow*>())
        if (box->isOpen())
            titles << box->title();
    return titles;
}

qsizetype RegistrationFixture::regRequests() const
{
    qsizetype count = 0;
    for (const QByteArray& line : m_web.requestLines())
        count += line.contains("&method=User.Reg&") ? 1 : 0;
    return count;
}

QByteArray RegistrationFixture::sendAndWait()
{
    const qsizetype before = m_web.requestLines().size();
    QTest::mouseClick(registerButton(), Qt::LeftButton);
    if (!QTest::qWaitFor([this] { return registerButton()->isEnabled(); }, 20000))
        return "no answer";
    return m_web.requestLines().size() > before ? m_web.requestLines().last() : QByteArray();
}
