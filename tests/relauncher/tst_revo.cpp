#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <map>
#include <memory>

// REVO as a user meets it: the real program, copied into a program folder of its own, next to a
// stand-in VELARION that notes when it was started and with how many arguments.
// Every run is started in initTestCase so that their waits overlap; each test then checks its runs.
class TestRevo : public QObject {
    Q_OBJECT

    enum class Velarion { StandIn, Missing, NotExecutable };

    struct Run {
        QString folder; // the program folder REVO runs from
        std::unique_ptr<QProcess> process;
        qint64 startedAt = 0; // ms since the epoch, just before REVO was started
        qint64 endedAt = 0;
    };

    struct Start {
        qint64 at; // ms since the epoch
        int argumentCount;
    };

    QTemporaryDir m_root;
    QString m_elsewhere; // REVO's working folder and first PATH entry, holding a VELARION REVO must not use
    std::map<QByteArray, Run> m_runs;

    static constexpr int DelayMs = 3000;
    static constexpr int FailureShownMs = 8000;

    // Appends "<ms since the epoch> <argument count>" to starts.log next to itself.
    static bool writeStandIn(const QString &path)
    {
        QFile script(path);
        if (!script.open(QIODevice::WriteOnly))
            return false;
        script.write("#!/bin/sh\necho \"$(date +%s%3N) $#\" >> \"$(dirname \"$0\")/starts.log\"\n");
        script.close();
        return script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString makeProgramFolder(const QString &name, Velarion velarion)
    {
        const QString folder = m_root.filePath(name);
        if (!QDir().mkpath(folder))
            return {};
        const QString revo = QDir(folder).filePath(QStringLiteral("REVO"));
        const QString built
            = QDir(qEnvironmentVariable("VELARION_PROGRAM_DIR")).filePath(QStringLiteral("REVO"));
        if (!QFile::copy(built, revo)
            || !QFile::setPermissions(revo, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return {};
        const QString velarionPath = QDir(folder).filePath(QStringLiteral("VELARION"));
        switch (velarion) {
        case Velarion::StandIn:
            if (!writeStandIn(velarionPath))
                return {};
            break;
        case Velarion::NotExecutable:
            if (!writeStandIn(velarionPath) || !QFile::setPermissions(velarionPath, QFile::ReadOwner))
                return {};
            break;
        case Velarion::Missing: break;
        }
        return folder;
    }

    void startRevo(const QByteArray &key, const QString &folder, const QStringList &arguments = {})
    {
        Run &run = m_runs[key];
        run.folder = folder;
        run.process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(
            QStringLiteral("PATH"), m_elsewhere + QLatin1Char(':') + environment.value("PATH"));
        run.process->setProcessEnvironment(environment);
        run.process->setWorkingDirectory(m_elsewhere);
        connect(run.process.get(), &QProcess::finished, this,
            [&run] { run.endedAt = QDateTime::currentMSecsSinceEpoch(); });
        run.startedAt = QDateTime::currentMSecsSinceEpoch();
        run.process->start(QDir(folder).filePath(QStringLiteral("REVO")), arguments);
    }

    static QList<Start> startsIn(const QString &folder)
    {
        QList<Start> starts;
        QFile log(QDir(folder).filePath(QStringLiteral("starts.log")));
        if (!log.open(QIODevice::ReadOnly))
            return starts;
        for (const QByteArray &line : log.readAll().split('\n')) {
            const QList<QByteArray> fields = line.split(' ');
            if (fields.size() == 2)
                starts.append({ fields[0].toLongLong(), fields[1].toInt() });
        }
        return starts;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        QVERIFY2(QFile::exists(QDir(qEnvironmentVariable("VELARION_PROGRAM_DIR")).filePath("REVO")),
            "VELARION_PROGRAM_DIR must name the folder holding the built REVO");
        m_elsewhere = m_root.filePath(QStringLiteral("elsewhere"));
        QVERIFY(QDir().mkpath(m_elsewhere));
        QVERIFY(writeStandIn(QDir(m_elsewhere).filePath(QStringLiteral("VELARION"))));

        // Spaces and Cyrillic in the folder must reach VELARION intact: there is no shell between.
        const QString plain = makeProgramFolder(QStringLiteral("Велар ион"), Velarion::StandIn);
        const QString withArguments = makeProgramFolder(QStringLiteral("with arguments"), Velarion::StandIn);
        const QString twice = makeProgramFolder(QStringLiteral("twice"), Velarion::StandIn);
        const QString missing = makeProgramFolder(QStringLiteral("без веларион"), Velarion::Missing);
        const QString notExecutable
            = makeProgramFolder(QStringLiteral("not executable"), Velarion::NotExecutable);
        for (const QString &folder : { plain, withArguments, twice, missing, notExecutable })
            QVERIFY(!folder.isEmpty());

        startRevo("missing", missing);
        startRevo("not executable", notExecutable);
        startRevo("plain", plain);
        startRevo("with arguments", withArguments, { QStringLiteral("first"), QStringLiteral("второ") });
        startRevo("twice 1", twice);
        startRevo("twice 2", twice);
        for (const auto &[key, run] : m_runs)
            QVERIFY2(run.process->waitForStarted(), key.constData());
    }

    void startsVelarionOnceAfterThreeSeconds_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::newRow("no arguments") << QByteArray("plain");
        QTest::newRow("own arguments are not passed on") << QByteArray("with arguments");
    }

    void startsVelarionOnceAfterThreeSeconds()
    {
        QFETCH(QByteArray, key);
        const Run &run = m_runs.at(key);
        QTRY_VERIFY_WITH_TIMEOUT(run.endedAt != 0, DelayMs + 7000); // it ends by itself
        QCOMPARE(run.process->exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.process->exitCode(), 0);

        QTRY_COMPARE(startsIn(run.folder).size(), 1);
        const Start start = startsIn(run.folder).first();
        // It waits its three seconds first; how late it may start is bounded only by the wait for
        // its end above.
        const qint64 delay = start.at - run.startedAt;
        QVERIFY2(delay >= 2500, qPrintable(QStringLiteral("started after %1 ms").arg(delay)));
        QCOMPARE(start.argumentCount, 0);
    }

    void twoQuickStartsStartVelarionTwice()
    {
        const Run &first = m_runs.at("twice 1");
        const Run &second = m_runs.at("twice 2");
        QTRY_VERIFY_WITH_TIMEOUT(first.endedAt != 0 && second.endedAt != 0, DelayMs + 7000);
        QCOMPARE(first.process->exitCode(), 0);
        QCOMPARE(second.process->exitCode(), 0);
        QTRY_COMPARE(startsIn(first.folder).size(), 2);
        for (const Start &start : startsIn(first.folder)) {
            const qint64 delay = start.at - first.startedAt;
            QVERIFY2(delay >= 2500, qPrintable(QStringLiteral("started after %1 ms").arg(delay)));
        }
    }

    void saysWhyWhenVelarionCannotStart_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << QByteArray("missing") << QStringLiteral("Липсва файлът");
        QTest::newRow("not executable")
            << QByteArray("not executable") << QStringLiteral("не може да бъде стартиран");
    }

    void saysWhyWhenVelarionCannotStart()
    {
        QFETCH(QByteArray, key);
        QFETCH(QString, reason);
        const Run &run = m_runs.at(key);
        QTRY_VERIFY_WITH_TIMEOUT(run.endedAt != 0, DelayMs + FailureShownMs + 9000);
        QCOMPARE(run.process->exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.process->exitCode(), 1); // REVO's exit code for "VELARION could not be started"
        // The message stays up long enough to be read after the three-second notice.
        const qint64 shown = run.endedAt - run.startedAt;
        QVERIFY2(shown >= DelayMs + FailureShownMs - 1000,
            qPrintable(QStringLiteral("ended after %1 ms").arg(shown)));

        const QString message = QString::fromUtf8(run.process->readAllStandardError());
        QVERIFY2(message.contains(reason), qPrintable(message));
        QVERIFY2(
            message.contains(QDir(run.folder).filePath(QStringLiteral("VELARION"))), qPrintable(message));
        QVERIFY(startsIn(run.folder).isEmpty());
        // Not the VELARION of the working folder or of the PATH either.
        QVERIFY(startsIn(m_elsewhere).isEmpty());
    }

    void cleanupTestCase()
    {
        for (auto &[key, run] : m_runs) {
            if (run.process->state() != QProcess::NotRunning) {
                run.process->kill();
                run.process->waitForFinished(2000);
            }
        }
        // Whatever ran late has had time to show up by now: still one start per REVO, none elsewhere.
        const auto startsOf = [this](const QByteArray &key) {
            const auto run = m_runs.find(key);
            return run == m_runs.end() ? 0 : startsIn(run->second.folder).size();
        };
        QVERIFY(startsOf("plain") <= 1);
        QVERIFY(startsOf("with arguments") <= 1);
        QVERIFY(startsOf("twice 1") <= 2);
        QVERIFY(startsIn(m_elsewhere).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestRevo)
#include "tst_revo.moc"
