// The player panel as a player meets it: opened on a seat, its buttons found where they are
// drawn and tapped, its message boxes answered.
#include "PlayerPanelKit.h"
#include "app/Level.h"

using namespace PlayerPanelKit;

// The fixture's open() and close() bracket each case. Results are read through it as well: m_calls
// lists as text what reached the room screen, alerts() the messages of the open boxes,
// tileLabels() the buttons found in the tile. A request is built from the seat tapped, the room,
// the viewer's own seat and the seat number, in that order; swapping the two seats would turn the
// rules for viewer and target around.
class tst_UserActionPanel_ShuPing : public Fixture {
    Q_OBJECT

private slots:
    void init() { open(); }
    void cleanup() { close(); }

    void newPanelIsClosedWithOnlyTheSocialButtonsInItsTile()
    {
        // The state before the first Show(): no seat record, and the groups of buttons hidden
        // along with the panel.
        QVERIFY(panel().isHidden());
        QVERIFY(!panel().UserInfo());
        QVERIFY(panel().actiongroup->isHidden());
        QVERIFY(panel().buttonGroup->isHidden());
        QVERIFY(panel().groupQingLv->isHidden());
        QCOMPARE(panel().levelSource(), QString());
        QCOMPARE(panel().loversCaption->text(), QString());
        // Tapping the own seat before a game, with nothing else on offer.
        panel().Show(request(seat(viewerId, 4), room(0), seat(viewerId, 4), 4));
        QVERIFY(reachable(&panel()));
        QCOMPARE(tileLabels(), (QStringList{"送礼", "高级", "好友", "拉黑"}));
        QVERIFY(reachable(panel().closeButton));
        // The close button sits at the top right, 2 pixels in, over the title strip.
        QCOMPARE(panel().closeButton->geometry().topRight(), QPoint(panel().width() - 3, 2));
    }


    // Which buttons a viewer finds on a seat when the panel opens: before a game, during one,
    // at night by role, in the vote, and while the shot's or the successor's window runs.
    void offeredButtons_data()
    {
        QTest::addColumn<QJsonObject>("viewer");
        QTest::addColumn<QJsonObject>("target");
        QTest::addColumn<QJsonObject>("roomRecord");
        QTest::addColumn<int>("ticks"); // -1: the countdown is not running
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("offered");
        // The labels are compared in tile order, with the actions for the moment in front, then
        // the game buttons, then the social ones. The social four are part of each row, and the
        // game pair joins them once the step is no longer 0.
        const QStringList social{"送礼", "高级", "好友", "拉黑"};
        const QStringList game{"记录", "标记"};
        // The front list is taken by value, so appending to it leaves the caller's list alone:
        // plus({"抢位"}, social) yields 抢位, 送礼, 高级, 好友, 拉黑, and social still has four entries.
        auto plus = [](QStringList front, const QStringList& back) { return front << back; };
        const QJsonObject vip2 = seat(viewerId, 4, 5, true, 2);
        const QJsonObject host = with(seat(viewerId, 4), "IsMaster", true);
        // The first number of room() is the step, 0 before the game; the second is the status
        // within it, here 3 for fayan, 1 for the night and 5 for the vote.
        const QJsonObject fayan = room(1, 3);
        const QJsonObject night = room(1, 1);
        const QJsonObject vote = room(2, 5);

        // Grabbing a seat needs a higher VIP level than the player in it: 2 on 1 offers the
        // button, 2 on 2 does not, nor does the viewer's own seat. The room must also be
        // unprotected, and a record without Protect is not taken for one that says so.
        QTest::newRow("VIP 2 on VIP 1") << vip2 << seat(20003, 3, 5, true, 1) << room(0) << -1 << ""
                                        << plus({"抢位"}, social);
        QTest::newRow("VIP 2 on VIP 2") << vip2 << seat(20003, 3, 5, true, 2) << room(0) << -1 << "" << social;
        QTest::newRow("VIP 2 on the own seat") << vip2 << vip2 << room(0) << -1 << "" << social;
        QTest::newRow("VIP 2, protected room") << vip2 << seat(20003, 3, 5, true, 1) << room(0, 0, {{"Protect", "True"}})
                                               << -1 << "" << social;
        QTest::newRow("VIP 2, room without Protect")
            << vip2 << seat(20003, 3, 5, true, 1) << QJsonObject{{"Step", 0}} << -1 << "" << social;
        // A host may remove a player without a VIP level, and again only when the room record
        // carries Protect. The next two rows each break one of these conditions.
        QTest::newRow("host on a plain player") << host << seat(20003, 3) << room(0) << -1 << "" << plus({"踢出"}, social);
        QTest::newRow("host on a VIP") << host << seat(20003, 3, 5, true, 1) << room(0) << -1 << "" << social;
        QTest::newRow("host, room without Protect")
            << host << seat(20003, 3) << QJsonObject{{"Step", 0}} << -1 << "" << social;
        // The creator is recognised by CreateID, which is text in the record. His right goes
        // further than the host's: neither protection nor a VIP level nor his own seat takes the
        // button away. It ends when the game begins, as the third of these rows shows.
        QTest::newRow("creator on the own seat, protected")
            << seat(viewerId, 4) << seat(viewerId, 4) << room(0, 0, {{"Protect", "true"}, {"CreateID", "10001"}}) << -1
            << "" << plus({"踢出"}, social);
        QTest::newRow("creator on a VIP") << seat(viewerId, 4) << seat(20003, 3, 5, true, 2)
                                          << room(0, 0, {{"CreateID", "10001"}}) << -1 << "" << plus({"踢出"}, social);
        QTest::newRow("creator during a game") << seat(viewerId, 4) << seat(20003, 3)
                                               << room(1, 3, {{"CreateID", "10001"}}) << -1 << "" << plus(game, social);
        // The base line for the rows that follow: a running countdown alone adds no action button,
        // since the status is not the night.
        QTest::newRow("during a game") << seat(viewerId, 4) << seat(20003, 3) << fayan << 10 << "" << plus(game, social);

        // Four things have to meet for the kill button: a role that kills, a living viewer, a
        // living target and a running countdown. The rows below remove them one at a time. The
        // viewer's own seat is no obstacle.
        QTest::newRow("werewolf at night") << seat(viewerId, 4, 1) << seat(20003, 3) << night << 3 << ""
                                           << plus(plus({"杀死"}, game), social);
        QTest::newRow("werewolf on the own seat") << seat(viewerId, 4, 1) << seat(viewerId, 4, 1) << night << 3 << ""
                                                  << plus(plus({"杀死"}, game), social);
        QTest::newRow("werewolf on a dead seat") << seat(viewerId, 4, 1) << seat(20003, 3, 5, false) << night << 3 << ""
                                                 << plus(game, social);
        QTest::newRow("dead werewolf") << seat(viewerId, 4, 1, false) << seat(20003, 3) << night << 3 << ""
                                       << plus(game, social);
        QTest::newRow("werewolf, countdown stopped") << seat(viewerId, 4, 1) << seat(20003, 3) << night << -1 << ""
                                                     << plus(game, social);
        QTest::newRow("white-eyed wolf") << seat(viewerId, 4, 16) << seat(20003, 3) << night << 3 << ""
                                         << plus(plus({"杀死"}, game), social);
        // Role 10 alone gives no kill button; the DiSanFang flag in the viewer's record adds it,
        // as the following row shows.
        QTest::newRow("mixed-blood") << seat(viewerId, 4, 10) << seat(20003, 3) << night << 3 << "" << plus(game, social);
        QTest::newRow("mixed-blood of the third side") << with(seat(viewerId, 4, 10), "DiSanFang", true) << seat(20003, 3)
                                                       << night << 3 << "" << plus(plus({"杀死"}, game), social);
        QTest::newRow("seer") << seat(viewerId, 4, 2) << seat(20003, 3) << night << 3 << ""
                              << plus(plus({"验人"}, game), social);
        QTest::newRow("guard") << seat(viewerId, 4, 3) << seat(20003, 3) << night << 3 << ""
                               << plus(plus({"守护"}, game), social);
        // The one role here with two actions on the same seat; both are offered together, poison
        // before rescue.
        QTest::newRow("witch") << seat(viewerId, 4, 4) << seat(20003, 3) << night << 3 << ""
                               << plus(plus({"毒死", "救活"}, game), social);
        // The CunZhangDead flag takes the night action from roles 2, 3 and 4, although viewer and
        // target live and the countdown runs exactly as in their rows above.
        const QJsonObject chiefDead = room(1, 1, {{"CunZhangDead", true}});
        for (int role : {2, 3, 4})
            QTest::addRow("role %d, chief dead", role)
                << seat(viewerId, 4, role) << seat(20003, 3) << chiefDead << 3 << "" << plus(game, social);
        QTest::newRow("piper") << seat(viewerId, 4, 12) << seat(20003, 3) << night << 3 << ""
                               << plus(plus({"施法"}, game), social);
        QTest::newRow("love-fool") << seat(viewerId, 4, 14) << seat(20003, 3) << night << 3 << ""
                                   << plus(plus({"爱慕"}, game), social);
        QTest::newRow("villager") << seat(viewerId, 4, 5) << seat(20003, 3) << night << 3 << "" << plus(game, social);
        // The lovers' row lies outside the tile; it shows as its button.
        QTest::newRow("cupid, tick 25") << seat(viewerId, 4, 7) << seat(20003, 3) << night << 25 << ""
                                        << plus(plus({"连情侣"}, game), social);
        // Together with the row before it this marks the limit: tick 25 still offers the lovers'
        // row, tick 26 no longer does.
        QTest::newRow("cupid, tick 26") << seat(viewerId, 4, 7) << seat(20003, 3) << night << 26 << ""
                                        << plus(game, social);
        // Tick 1 is well within the limit, so it is the step that decides: at step 2 the lovers
        // can no longer be joined.
        QTest::newRow("cupid, second night") << seat(viewerId, 4, 7) << seat(20003, 3) << room(2, 1) << 1 << ""
                                             << plus(game, social);

        // In the vote the button depends on the target being alive and on the countdown, not on
        // the viewer's role.
        QTest::newRow("vote") << seat(viewerId, 4) << seat(20003, 3) << vote << 5 << ""
                              << plus(plus({"投票"}, game), social);
        QTest::newRow("vote on the own seat") << seat(viewerId, 4) << seat(viewerId, 4) << vote << 5 << ""
                                              << plus(plus({"投票"}, game), social);
        QTest::newRow("vote on a dead seat") << seat(viewerId, 4) << seat(20003, 3, 5, false) << vote << 5 << ""
                                             << plus(game, social);
        // A dead viewer still finds the button. The refusal comes when he taps it, which
        // outPlayersAreNoTargets checks.
        QTest::newRow("vote by a dead viewer") << seat(viewerId, 4, 5, false) << seat(20003, 3) << vote << 5 << ""
                                               << plus(plus({"投票"}, game), social);
        QTest::newRow("vote, countdown stopped") << seat(viewerId, 4) << seat(20003, 3) << vote << -1 << ""
                                                 << plus(game, social);

        // The viewer is dead and the countdown is stopped, yet the button is there: during this
        // window its own timer counts, and the target must be alive.
        QTest::newRow("shot window") << seat(viewerId, 4, 8, false) << seat(20003, 3) << fayan << -1 << "bi"
                                     << plus(QStringList{"枪毙", "记录", "标记"}, social);
        QTest::newRow("shot window, dead seat") << seat(viewerId, 4, 8, false) << seat(20003, 3, 5, false) << fayan << -1
                                                << "bi" << plus(game, social);
        // Follows the same rule as the shot, with the successor's timer: a living target gets the
        // button, a dead one does not.
        QTest::newRow("successor window") << seat(viewerId, 4) << seat(20003, 3) << fayan << -1 << "cheng"
                                          << plus(QStringList{"继承", "记录", "标记"}, social);
        QTest::newRow("successor window, dead seat") << seat(viewerId, 4) << seat(20003, 3, 5, false) << fayan << -1
                                                     << "cheng" << plus(game, social);
    }
    void offeredButtons()
    {
        QFETCH(QJsonObject, viewer);
        QFETCH(QJsonObject, target);
        QFETCH(QJsonObject, roomRecord);
        QFETCH(int, ticks);
        QFETCH(QString, window);
        QFETCH(QStringList, offered);
        // The panel is given pointers to all three timers, and Show() then goes by which of them
        // is running. They are handed over before any is started, so a row switches on just what
        // it names.
        Timer countdown(1000, 60);
        Timer shot(1000, 40);
        Timer successor(1000, 40);
        panel().OnTimer(&countdown);
        panel().ShowBi(&shot);
        panel().ShowCheng(&successor);
        // -1 leaves the countdown unstarted, which is not the same as a count of 0. Otherwise the
        // test clock is moved on, 25 ticks being 25000 ms. The count is checked at once because
        // the rows for ticks 25 and 26 differ by a single step.
        if (ticks >= 0) {
            countdown.start();
            m_clock->advance(qint64(ticks) * 1000);
            QCOMPARE(countdown.currentCount(), ticks);
        }
        if (window == "bi")
            shot.start();
        if (window == "cheng")
            successor.start();
        // Comes after the timers are set, because the buttons offered are settled when the panel
        // opens.
        panel().Show(request(target, roomRecord, viewer, target.value("Position").toInt()));
        QStringList found = tileLabels();
        // This button lies outside the tile, so tileLabels() does not find it. Put in front, it
        // stands where the cupid row lists it.
        if (reachable(panel().btnQingLv))
            found.prepend(panel().btnQingLv->label());
        QCOMPARE(found, offered);
    }

    // Buttons closed up: hidden seat buttons take no cell, the social ones keep theirs, and the
    // tile is at most 80 pixels a row.
    void hiddenButtonsLeaveNoGap()
    {
        panel().Show(request(seat(20003, 3), room(0), seat(viewerId, 4), 3));
        // A layout is recalculated through posted events. Until they have run, pos() may still
        // give the places from before.
        QCoreApplication::sendPostedEvents();
        TileLayout* tile = panel().buttonTile;
        const QList<SmallButton*> social{panel().btnSendGift, panel().btnSendSuperGift, panel().friendButton,
                                         panel().blacklistButton};
        // These four places serve as the reference for the rest of the case: they are the first
        // cells of the grid, whichever button occupies them later.
        QList<QPoint> cells;
        for (SmallButton* b : social)
            cells << b->pos();
        // The number of columns depends on the width of the group, so the expected rows are worked
        // out from it instead of being written down.
        const int columns = tile->columnCount(panel().buttonGroup->width());
        QVERIFY(columns >= 3);
        QCOMPARE(cells[1].y(), cells[0].y());
        QVERIFY(cells[1].x() > cells[0].x());
        QCOMPARE(panel().buttonGroup->maximumHeight(), tile->rowCount(panel().buttonGroup->width()) * 80);
        // Division rounded up in whole numbers: with 3 columns (4 + 2) / 3 gives 2 rows, or 160
        // pixels, and with 4 columns (4 + 3) / 4 gives 1 row, or 80.
        QCOMPARE(panel().buttonGroup->maximumHeight(), ((4 + columns - 1) / columns) * 80);

        // "投票" takes the first cell and the others move one on; "爱慕" goes before it.
        panel().btnVote->show();
        // Shown after the vote button but placed before it: a button's place follows the fixed
        // order of the tile, not the order in which buttons appear.
        panel().btnAi->show();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(tileLabels(), (QStringList{"爱慕", "投票", "送礼", "高级", "好友", "拉黑"}));
        QCOMPARE(panel().btnAi->pos(), cells[0]);
        QCOMPARE(panel().btnVote->pos(), cells[1]);
        QCOMPARE(panel().buttonGroup->maximumHeight(), ((6 + columns - 1) / columns) * 80);
        // Twelve more buttons join the two shown above and the four social ones, which makes the
        // 18 expected below.
        for (SmallButton* b : {panel().btnSha, panel().btnDu, panel().btnJiu, panel().btnChuiMian, panel().btnShou,
                               panel().btnYan, panel().btnQiangWei1, panel().btnBi, panel().btnCheng, panel().btnKick,
                               panel().btnJiLu, panel().btnBiaoJi})
            b->show();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(tileLabels().size(), 18);
        QCOMPARE(panel().buttonGroup->maximumHeight(), ((18 + columns - 1) / columns) * 80);
        QVERIFY(panel().buttonGroup->height() <= panel().buttonGroup->maximumHeight());

        // Hiding them all again gives back the four social buttons where they were.
        panel().Show(request(seat(20003, 3), room(0), seat(viewerId, 4), 3));
        // Fourteen buttons were shown by hand. The Show() above hides the other eight by its own
        // rules for a waiting room; these six are hidden here, and only then does the tile hold
        // the social four again.
        for (SmallButton* b : {panel().btnAi, panel().btnVote, panel().btnBi, panel().btnCheng, panel().btnJiLu,
                               panel().btnBiaoJi})
            b->hide();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(tileLabels(), (QStringList{"送礼", "高级", "好友", "拉黑"}));
        QCOMPARE(panel().btnSendGift->pos(), cells[0]);
        QCOMPARE(panel().buttonGroup->maximumHeight(), ((4 + columns - 1) / columns) * 80);
        // A hidden social button leaves its cell empty.
        panel().btnSendGift->hide();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(panel().btnSendSuperGift->pos(), cells[1]);
    }

    // The profile rows read the seat record as text; a nickname is shown as typed, never as
    // markup; the marriage line is decided by the marriage first, then the single registration.
    void profile_data()
    {
        // The first column holds fields that are laid over a common profile, so a row names just
        // what matters to it.
        QTest::addColumn<QJsonObject>("more");
        QTest::addColumn<QString>("nick");
        QTest::addColumn<quint32>("nickColour");
        QTest::addColumn<QString>("marriage");
        // Carries the single registration as well as the marriage, so the expected line shows that
        // the marriage takes precedence.
        QTest::newRow("married VIP") << QJsonObject{{"NickName", "小桃红"}, {"UserLevel", 1}, {"NNHName", "青衫客"},
                                                     {"NNWName", "小桃红"}, {"MarryTime", "2026-10-01"},
                                                     {"DSJZ", "1"}, {"DJSJ", "2026-01-01"}}
                                     << "小桃红" << quint32(0xFF0000) << "[青衫客]和[小桃红]于 2026-10-01 登记结婚";
        QTest::newRow("single") << QJsonObject{{"NickName", "青衫客"}, {"DSJZ", "1"}, {"DJSJ", "2026-01-01"}}
                                << "青衫客" << quint32(0xFFFFFF) << "[青衫客]于 2026-01-01 进行了单身登记！";
        // Empty text counts as absent: neither an empty NNHName nor an empty DSJZ may produce a
        // line.
        QTest::newRow("neither") << QJsonObject{{"NickName", "老猎人"}, {"NNHName", ""}, {"DSJZ", ""}} << "老猎人"
                                 << quint32(0xFFFFFF) << "";
        QTest::newRow("markup in the nickname")
            << QJsonObject{{"NickName", "<font color=\"#00ff00\">绿</font>"}, {"UserLevel", "2"}}
            << "<font color=\"#00ff00\">绿</font>" << quint32(0xFF0000) << "";
    }
    void profile()
    {
        QFETCH(QJsonObject, more);
        QFETCH(QString, nick);
        QFETCH(quint32, nickColour);
        QFETCH(QString, marriage);
        // Numbers and texts are mixed, and both must come out as plain text: 320 as "320" and "30"
        // as "30". The wins in twin and the total in ZCS end up in one label, "31/58".
        QJsonObject stats{{"Score", 320}, {"Charm", "30"}, {"Leader", 3}, {"Act", "4"}, {"Knife", 1}, {"HeiMai", 2},
                          {"YanSi", 0}, {"Gift", "5"}, {"twin", "31"}, {"ZCS", 58}, {"GName", "月光公会"}};
        // insert() replaces a key that is already there, so a row can override a common field as
        // well as add one.
        for (auto it = more.begin(); it != more.end(); ++it)
            stats.insert(it.key(), it.value());
        panel().Show(request(seat(20003, 7, 5, true, 0, stats), room(0), seat(viewerId, 4), 7));
        auto& p = panel();
        QCOMPARE(p.title->text(), QStringLiteral("[7]号位信息"));
        QCOMPARE(p.lbnickname->shownText(), nick);
        // An empty htmlText() shows that the nickname went in as plain text. For the row with the
        // font tag, the tag must be readable on screen and must not colour the name; red comes
        // from the VIP level.
        QCOMPARE(p.lbnickname->htmlText(), QString());
        QCOMPARE(p.lbnickname->color(), nickColour);
        QCOMPARE(p.lbSex->text(), QStringLiteral("[男]"));
        QCOMPARE(p.lbpose->text(), QStringLiteral("7号"));
        QCOMPARE(p.lblevel->text(), QStringLiteral("LV7"));
        const QStringList values{p.lbscore->text(), p.lbcharm->text(), p.lbjingyan->text(), p.lbact->text(),
                                 p.lbshenglv->text(), p.lbknife->text(), p.lbheimai->text(), p.lbleader->text(),
                                 p.lbyansi->text(), p.lbgift->text(), p.lablegonghui->text()};
        // 1650 is not among the fields set here: it comes with the kit's seat record, and the LV7
        // checked above belongs to the same value.
        QCOMPARE(values, (QStringList{"320", "30", "1650", "4", "31/58", "1", "2", "3", "0", "5", "月光公会"}));
        QCOMPARE(p.labelmarry->text(), marriage);
        // A long line wraps and the label grows with it instead of cutting the second line off.
        if (!marriage.isEmpty())
            QCOMPARE(p.labelmarry->height(), p.labelmarry->textFieldSize().height());
        QVERIFY(reachable(p.lbnickname));
        QVERIFY(reachable(p.labelmarry) || marriage.isEmpty());
        // The row's tag becomes part of the file name with its spaces replaced, so "married VIP"
        // is saved under player-panel-married-VIP.
        save(*m_window, QStringLiteral("player-panel-%1").arg(QTest::currentDataTag()).replace(' ', '-'));
    }

    // The level picture and the lovers' caption follow each new seat record by themselves, and
    // are cleared once there is none.
    void levelPictureAndLoversCaptionFollowTheRecord()
    {
        auto& p = panel();
        const QJsonObject viewer = seat(viewerId, 4, 7);
        p.Show(request(seat(20003, 3), room(0), viewer, 3)); // JingYan 1650: level 7
        QCOMPARE(p.levelSource(), QStringLiteral(":/Images/level/7.png"));
        QVERIFY(!p.imgLevel->pixmap().isNull());
        QVERIFY(reachable(p.imgLevel));
        QCOMPARE(p.loversCaption->text(), QStringLiteral("连 3 和"));
        // Set without another Show(): the record alone must bring the new picture and caption. The
        // seat number in the caption is taken from the record too, here 12.
        p.setUserInfo(seat(20005, 12, 5, true, 0, {{"JingYan", "100"}}));
        // The level is worked out with the function the application itself has for it, so this
        // check stays valid if the thresholds move.
        QCOMPARE(p.levelSource(), QStringLiteral(":/Images/level/") + Level::GetLevel(100) + ".png");
        QCOMPARE(p.loversCaption->text(), QStringLiteral("连 12 和"));
        QCOMPARE(p.imgLevel->pixmap().toImage(), QPixmap(p.levelSource()).toImage());
        // No record at all, as opposed to the record without a profile further down. Both have to
        // leave the level source empty.
        p.setUserInfo(std::nullopt);
        QCOMPARE(p.levelSource(), QString());
        QVERIFY(p.imgLevel->pixmap().isNull());
        QCOMPARE(p.loversCaption->text(), QString());
        // A record without a profile reads nothing either.
        p.setUserInfo(QJsonObject{{"UserID", 1}, {"Position", 2}});
        QCOMPARE(p.levelSource(), QString());
    }

    // In each row exactly one of call and message is filled. The numbers in the call are the
    // action, the player's id, his seat and the partner's seat as typed: "DoAction 6 20003 3 5"
    // joins seat 3 with seat 5.
    void loversBox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("message");
        QTest::newRow("seat 5") << "5" << "DoAction 6 20003 3 5" << "";
        QTest::newRow("letters dropped") << "a5x" << "DoAction 6 20003 3 5" << "";
        QTest::newRow("empty") << "" << "" << "请输入情侣对象座位号！";
        QTest::newRow("seat 0") << "0" << "" << "情侣对象错误，不能是0号玩家";
        // "00" is refused like "0", so the entry has to be judged by its value and not compared
        // with one particular text.
        QTest::newRow("seat 00") << "00" << "" << "情侣对象错误，不能是0号玩家";
    }
    void loversBox()
    {
        QFETCH(QString, typed);
        QFETCH(QString, call);
        QFETCH(QString, message);
        Timer countdown(1000, 60);
        // The countdown runs and stands at 0 on the first night, which is within the limit of 25
        // ticks; without it the lovers' row would not be offered and the box could not be reached.
        countdown.start();
        panel().OnTimer(&countdown);
        panel().Show(request(seat(20003, 3), room(1, 1), seat(viewerId, 4, 7), 3));
        QVERIFY(reachable(panel().txttp1));
        QTest::keyClicks(panel().txttp1, typed);
        // Letters are filtered while typing, before the button is tapped: "a5x" leaves "5". The
        // expected text is made by removing just the letters that the rows use.
        QCOMPARE(panel().txttp1->text(), QString(typed).remove('a').remove('x'));
        tap(panel().btnQingLv);
        // A refused entry must leave the list of calls empty, so the message replaces the call and
        // does not accompany it.
        QCOMPARE(m_calls, call.isEmpty() ? QStringList() : QStringList{call});
        QCOMPARE(alerts(), message.isEmpty() ? QStringList() : QStringList{message});
        // Passed up, the panel closes; refused, it stays open with the box as typed.
        if (!openBoxes().isEmpty())
            tap(openBoxes().first()->alertOk());
        // An empty call marks a refused entry, and only then may the panel still be there. Any
        // message box has been answered by now.
        QCOMPARE(reachable(panel().lbnickname), call.isEmpty());
        if (call.isEmpty())
            QCOMPARE(panel().txttp1->text(), QString(typed));
        else
            QVERIFY(!panel().UserInfo());
    }

    // Actions on a player who is out, or by a viewer who is out, are refused and the panel stays.
    void outPlayersAreNoTargets_data()
    {
        // The status is the second number of the room, 1 for the night and 5 for the vote, and it
        // also selects the button that the test taps.
        QTest::addColumn<QJsonObject>("viewer");
        QTest::addColumn<QJsonObject>("target");
        QTest::addColumn<int>("status");
        QTest::newRow("kill a dead player") << seat(viewerId, 4, 1) << seat(20003, 3, 5, false) << 1;
        QTest::newRow("kill by a dead werewolf") << seat(viewerId, 4, 1, false) << seat(20003, 3) << 1;
        QTest::newRow("vote by a dead viewer") << seat(viewerId, 4, 5, false) << seat(20003, 3) << 5;
    }
    void outPlayersAreNoTargets()
    {
        QFETCH(QJsonObject, viewer);
        QFETCH(QJsonObject, target);
        QFETCH(int, status);
        Timer countdown(1000, 60);
        countdown.start();
        panel().OnTimer(&countdown);
        panel().Show(request(target, room(1, status), viewer, 3));
        // Here the panel offers the button by itself, even to a dead viewer. The kill button is
        // not offered in the other rows and has to be shown by hand, so that the check behind the
        // tap is reached.
        if (status == 5) {
            tap(panel().btnVote);
        } else {
            panel().btnSha->show(); // as an earlier opening would have left it
            tap(panel().btnSha);
        }
        // The refusal comes before the room screen hears of anything: one message and no call.
        QCOMPARE(m_calls, QStringList());
        QCOMPARE(alerts(), QStringList{"出局玩家不能成为操作对象"});
        save(*m_window, QStringLiteral("player-panel-refusal-%1").arg(QTest::currentDataTag()).replace(' ', '-'));
        tap(openBoxes().first()->alertOk());
        QVERIFY(reachable(panel().lbnickname));
    }

    // Each button passes the seat on show up to the room screen; only a night action closes the
    // panel, and the gifts do nothing on the viewer's own seat.
    void buttonsReachTheRoomScreen_data()
    {
        // The last number of a DoAction call is the partner's seat, which is 0 for an action on a
        // single player. The vote and the rest have calls of their own and leave the panel open.
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("ownSeat");
        QTest::addColumn<QString>("call");
        QTest::addColumn<bool>("staysOpen");
        QTest::newRow("kill") << "btnSha" << false << "DoAction 1 20003 3 0" << false;
        QTest::newRow("inspect") << "btnYan" << false << "DoAction 2 20003 3 0" << false;
        QTest::newRow("poison") << "btnDu" << false << "DoAction 5 20003 3 0" << false;
        QTest::newRow("vote") << "btnVote" << false << "DoVote 20003 3" << true;
        QTest::newRow("grab") << "btnQiangWei1" << false << "DoQiangWei 20003" << true;
        QTest::newRow("kick") << "btnKick" << false << "DoKick 20003" << true;
        QTest::newRow("shot") << "btnBi" << false << "DoSelectDaiZou 20003" << true;
        QTest::newRow("successor") << "btnCheng" << false << "DoSelectJiCheng 20003" << true;
        QTest::newRow("mark") << "btnBiaoJi" << false << "ShowBiaoJi 20003" << true;
        // The two messages from the request are joined by a carriage return, and the title with
        // the seat number stands in front of the bar.
        QTest::newRow("speech record") << "btnJiLu" << false << "ShowUserMessage [3]号玩家发言记录|我是好人\r我验了5号"
                                       << true;
        QTest::newRow("gift") << "btnSendGift" << false << "ShowGift 20003" << true;
        QTest::newRow("premium gift") << "btnSendSuperGift" << false << "ShowSuperGift 20003" << true;
        QTest::newRow("gift, own seat") << "btnSendGift" << true << "" << true;
        QTest::newRow("premium gift, own seat") << "btnSendSuperGift" << true << "" << true;
    }
    void buttonsReachTheRoomScreen()
    {
        QFETCH(QString, button);
        QFETCH(bool, ownSeat);
        QFETCH(QString, call);
        QFETCH(bool, staysOpen);
        // The viewer sits on seat 3 here, so the rows for the own seat can use his record as the
        // target without changing the number in the request.
        const QJsonObject viewer = seat(viewerId, 3, 5);
        const QJsonObject target = ownSeat ? viewer : seat(20003, 3);
        panel().Show(request(target, room(1, 1), viewer, 3, {"我是好人", "我验了5号"}));
        // Looked up by object name, so the name set on each button has to match the text in the
        // row; the check below catches a mismatch.
        auto* b = panel().findChild<SmallButton*>(button);
        QVERIFY(b);
        b->show(); // the rules for showing it are the offered-buttons test's
        tap(b);
        QCOMPARE(m_calls, call.isEmpty() ? QStringList() : QStringList{call});
        QCOMPARE(!panel().isHidden(), staysOpen);
        QCOMPARE(alerts(), QStringList());
    }

    // An empty seat sets the title and hides the seat buttons, and leaves the panel as it was.
    void emptySeat()
    {
        auto& p = panel();
        // A null value in place of a seat record stands for an empty seat. On a closed panel it
        // changes the title but does not open it.
        p.Show(request(QJsonValue(), room(0), seat(viewerId, 4), 9));
        QVERIFY(p.isHidden());
        QCOMPARE(p.title->text(), QStringLiteral("[9]号位信息"));

        const QJsonObject host = with(seat(viewerId, 4), "IsMaster", true);
        // Opened by a host on a plain player in a room that allows it, so that there is a seat
        // button for the empty seat to take away.
        p.Show(request(seat(20003, 3, 5, true, 0, {{"GName", "月光公会"}}), room(0), host, 3));
        QCOMPARE(tileLabels(), (QStringList{"踢出", "送礼", "高级", "好友", "拉黑"}));
        p.Show(request(QJsonValue(), room(0), host, 9));
        QVERIFY(reachable(&p));
        QCOMPARE(p.title->text(), QStringLiteral("[9]号位信息"));
        // The name of the previous player stays while his guild is cleared, so the labels do not
        // tell whether someone is on show; UserInfo() does.
        QCOMPARE(p.lbnickname->text(), QStringLiteral("玩家20003"));
        QCOMPARE(p.lablegonghui->text(), QString());
        QCOMPARE(tileLabels(), (QStringList{"送礼", "高级", "好友", "拉黑"}));
        // With no player on show the buttons do nothing.
        tap(p.btnSendGift);
        // Needs checking apart from the gift, because this button asks its question in a box:
        // neither a call nor a box may result.
        tap(p.friendButton);
        QCOMPARE(m_calls, QStringList());
        QCOMPARE(openBoxes().size(), 0);
    }

    // The shot and successor buttons come with the next opening while their window runs, and
    // go from an open panel as soon as the room screen ends the window.
    void windowButtonsComeAtTheNextOpeningAndGoAtOnce()
    {
        auto& p = panel();
        Timer shot(1000, 40);
        Timer successor(1000, 40);
        p.Show(request(seat(20003, 3), room(1, 3), seat(viewerId, 4), 3));
        // The windows begin while the panel is already open. In the offered-buttons test the
        // timers are handed over first and started later; both orders have to work.
        shot.start();
        successor.start();
        p.ShowBi(&shot);
        p.ShowCheng(&successor);
        // True although the button is not in the tile yet: the offer is known at once, while the
        // open panel keeps its buttons until the next Show().
        QVERIFY(p.biOffered());
        QCOMPARE(tileLabels(), (QStringList{"记录", "标记", "送礼", "高级", "好友", "拉黑"}));
        p.Show(request(seat(20003, 3), room(1, 3), seat(viewerId, 4), 3));
        QCOMPARE(tileLabels(), (QStringList{"枪毙", "继承", "记录", "标记", "送礼", "高级", "好友", "拉黑"}));
        // The shot's timer is still running at this point, so the button goes because of the call
        // and does not wait for the timer to stop. The successor's button must stay.
        p.HideBi();
        QCOMPARE(tileLabels(), (QStringList{"继承", "记录", "标记", "送礼", "高级", "好友", "拉黑"}));
        p.HideCheng();
        shot.stop();
        successor.stop();
        // With the calls made and the timers stopped, neither offer is left, and opening the panel
        // again does not bring the buttons back.
        QVERIFY(!p.biOffered());
        QVERIFY(!p.chengOffered());
        p.Show(request(seat(20003, 3), room(1, 3), seat(viewerId, 4), 3));
        QCOMPARE(tileLabels(), (QStringList{"记录", "标记", "送礼", "高级", "好友", "拉黑"}));
    }

    // Closing empties the marriage and guild lines and the seat; the other labels wait for the
    // next opening.
    void closeButton()
    {
        auto& p = panel();
        // The guild, the marriage and the host's right to remove the player give closing something
        // to clear in each of the places checked below.
        p.Show(request(seat(20003, 3, 5, true, 0, {{"GName", "月光公会"}, {"NNHName", "甲"}}), room(0),
                       with(seat(viewerId, 4), "IsMaster", true), 3));
        tap(p.closeButton);
        QVERIFY(p.isHidden());
        QVERIFY(!p.UserInfo());
        QCOMPARE(p.lablegonghui->text(), QString());
        QCOMPARE(p.labelmarry->text(), QString());
        QCOMPARE(p.lbnickname->text(), QStringLiteral("玩家20003"));
        QVERIFY(p.btnKick->isHidden());
        // Follows from the emptied seat record: the level picture goes with it and needs no step
        // of its own when the panel closes.
        QCOMPARE(p.levelSource(), QString());
    }

    // The friend request: the question, the request for the player asked about, and the reply's
};

QTEST_MAIN(tst_UserActionPanel_ShuPing)
#include "tst_UserActionPanel_ShuPing.moc"
