// The command line read and checked before anything is opened or written; the program run without a
// screen on bad calls ends with exit code 2 and a reason, touching nothing.
#include "platform/command_line.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace velmora;

class CommandLineTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readAndChecked_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("task");
        QTest::addColumn<QString>("error"); // a part of it; empty when the line is sound
        using Task = CommandLine::Task;
        QTest::newRow("window") << QStringList{} << int(Task::Window) << "";
        QTest::newRow("help-all") << QStringList{"--help-all"} << int(Task::Help) << "";
        QTest::newRow("restore") << QStringList{"--restore-backup", "2027-03-01"} << int(Task::RestoreBackup)
                                 << "";
        QTest::newRow("empty restore") << QStringList{"--restore-backup", ""} << int(Task::RestoreBackup)
                                       << "--restore-backup needs a value";
        QTest::newRow("empty copy after =") << QStringList{"--copy-to-server="} << int(Task::CopyToServer)
                                            << "--copy-to-server needs a value";
        QTest::newRow("blank copy") << QStringList{"--copy-from-server", "  "} << int(Task::CopyFromServer)
                                    << "--copy-from-server needs a value";
        QTest::newRow("no day") << QStringList{"--restore-backup", "yesterday"} << int(Task::RestoreBackup)
                                << "YYYY-MM-DD";
        QTest::newRow("two tasks") << QStringList{"--import-legacy", "--restore-backup", "2027-03-01"}
                                   << int(Task::RestoreBackup) << "Only one of these at a time";
        QTest::newRow("unknown option") << QStringList{"--frobnicate"} << int(Task::Window) << "frobnicate";
        QTest::newRow("unknown language")
            << QStringList{"--language", "xx"} << int(Task::Window) << "en and pt_BR";
        QTest::newRow("stray word") << QStringList{"backup"} << int(Task::Window) << "Unexpected argument";
        QTest::newRow("report") << QStringList{"--report", "2026-12-01", "2026-12-31", "--csv", "m.csv"}
                                << int(Task::Report) << "";
        QTest::newRow("report backwards") << QStringList{"--report", "2026-12-31", "2026-12-01"}
                                          << int(Task::Report) << "the second not before the first";
        QTest::newRow("report without its end")
            << QStringList{"--report", "2026-12-01"} << int(Task::Report) << "two days";
        QTest::newRow("a third day") << QStringList{"--report", "2026-12-01", "2026-12-02", "2026-12-03"}
                                     << int(Task::Report) << "Unexpected argument: 2026-12-03";
        QTest::newRow("csv alone") << QStringList{"--csv", "m.csv"} << int(Task::Window)
                                   << "--csv goes with --report";
        QTest::newRow("day") << QStringList{"--day", "2027-03-01", "--doctor", "3"} << int(Task::Day) << "";
        QTest::newRow("day of slot 11") << QStringList{"--day", "2027-03-01", "--doctor", "11"}
                                        << int(Task::Day) << "--doctor needs a slot from 1 to 10, not \"11\"";
        // The day alone is blamed: no --doctor was given.
        QTest::newRow("no such day")
            << QStringList{"--day", "2027-02-30"} << int(Task::Day)
            << "--day needs a day that exists, written YYYY-MM-DD, not \"2027-02-30\"";
        QTest::newRow("calendar") << QStringList{"--calendar", "2027"} << int(Task::Calendar) << "";
        QTest::newRow("calendar of 1899")
            << QStringList{"--calendar", "1899"} << int(Task::Calendar) << "a year from 1900 to 2200";
        QTest::newRow("calendar of words")
            << QStringList{"--calendar", "next"} << int(Task::Calendar) << "not \"next\"";
        QTest::newRow("doctor alone")
            << QStringList{"--doctor", "1"} << int(Task::Window) << "--doctor goes with --day";
    }
    void readAndChecked()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, task);
        QFETCH(QString, error);
        QList<QByteArray> raw;
        for (const QString &argument : arguments)
            raw << argument.toUtf8();
        const CommandLine line = readCommandLine(raw);
        QVERIFY2(error.isEmpty() ? line.error.isEmpty() : line.error.contains(error), qPrintable(line.error));
        if (error.isEmpty())
            QCOMPARE(int(line.task), task);
    }

    // A folder that is not there is never made; one whose name is no valid text is the one given.
    void theDataFolderAsGiven()
    {
        QTemporaryDir dir;
        const QByteArray base = QFile::encodeName(dir.path());
        QString error;
        QVERIFY(!enterDataFolder(base + "/not/there", &error));
        QVERIFY2(error.contains("does not exist"), qPrintable(error));
        QVERIFY(!QFileInfo::exists(dir.filePath("not")));
        QFile file(dir.filePath("plain"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(!enterDataFolder(base + "/plain", &error));
        QVERIFY2(error.contains("is not a folder"), qPrintable(error));

        const QByteArray latin1 = base + "/caf\xe9";
        QVERIFY(::mkdir(latin1.constData(), 0700) == 0);
        const QByteArray from = QFile::encodeName(QDir::currentPath());
        QVERIFY2(enterDataFolder(latin1 + "/", &error), qPrintable(error));
        QFile here(QStringLiteral("made-here"));
        QVERIFY(here.open(QIODevice::WriteOnly));
        here.close();
        QVERIFY(::chdir(from.constData()) == 0);
        QVERIFY(::access((latin1 + "/made-here").constData(), F_OK) == 0);
    }

    // The program itself, without a screen: what aborted or wrote before ends with exit 2 and touches
    // nothing.
    void badCallsWithoutAScreen_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("said"); // a part of what it says on its error output
        QTest::newRow("empty copy") << QStringList{"--copy-from-server", ""} << 2 << "";
        QTest::newRow("empty restore") << QStringList{"--restore-backup="} << 2 << "";
        QTest::newRow("unknown option") << QStringList{"--frobnicate"} << 2 << "";
        QTest::newRow("missing folder")
            << QStringList{"--data-folder", "missing/deep", "--import-legacy"} << 2 << "";
        QTest::newRow("help-all") << QStringList{"--help-all"} << 0 << "";
        QTest::newRow("find in a folder without books")
            << QStringList{"--find", "joao"} << 2 << "--data-folder DIR";
        QTest::newRow("find too short") << QStringList{"--find", "jo"} << 2 << "";
        QTest::newRow("report in a folder without books")
            << QStringList{"--report", "2026-12-01", "2026-12-31"} << 2 << "--data-folder DIR";
        QTest::newRow("day in a folder without books")
            << QStringList{"--day", "2027-03-01"} << 2 << "--data-folder DIR";
        QTest::newRow("calendar of 2201") << QStringList{"--calendar", "2201"} << 2 << "";
        QTest::newRow("calendar in a folder without books")
            << QStringList{"--calendar", "2027"} << 2 << "--data-folder DIR";
    }
    void badCallsWithoutAScreen()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QTemporaryDir dir;
        QProcess velmora;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("DISPLAY");
        environment.remove("WAYLAND_DISPLAY");
        environment.remove("QT_QPA_PLATFORM");
        velmora.setProcessEnvironment(environment);
        velmora.setWorkingDirectory(dir.path());
        velmora.start(QStringLiteral(VELMORA_BINARY), arguments);
        QVERIFY(velmora.waitForFinished(20000));
        QCOMPARE(velmora.exitStatus(), QProcess::NormalExit);
        QCOMPARE(velmora.exitCode(), exitCode);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{});
        const QString errors = QString::fromUtf8(velmora.readAllStandardError());
        if (exitCode == 2)
            QVERIFY(!errors.trimmed().isEmpty());
        QFETCH(QString, said);
        QVERIFY2(errors.contains(said), qPrintable(errors));
    }

    // A password in an address on the command line is visible to every user: said, with where it goes.
    void aPasswordOnTheCommandLineIsWarnedAbout()
    {
        QTemporaryDir dir;
        QProcess velmora;
        velmora.setWorkingDirectory(dir.path());
        velmora.start(QStringLiteral(VELMORA_BINARY),
                      {"--find", "joao", "--server", "postgresql://maria:secret@127.0.0.1:1/velmora"});
        QVERIFY(velmora.waitForFinished(20000));
        QCOMPARE(velmora.exitCode(), 2);
        const QString said = QString::fromUtf8(velmora.readAllStandardError());
        QVERIFY2(said.contains("~/.pgpass") && !said.contains("secret"), qPrintable(said));
        // The refusal said once, not once more by the log.
        QCOMPARE(said.count("nothing answers at that address"), 1);
    }
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_command_line.moc"
