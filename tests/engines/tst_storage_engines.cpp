// The same cases on both engines: the folder's files, and the server several desks share.
#include "core/desk/appointment_book.h"
#include "core/reception/clinic_day.h"
#include "core/reports/month_report.h"
#include "core/schedule/doctor_setup.h"
#include "core/search/patient_query.h"
#include "core/text/date_steps.h"
#include "files/sqlite_storage.h"
#include "platform/language.h"
#include "server/server_backup.h"
#include "server/server_schema.h"
#include "server/server_storage.h"
#include "support/open_book.h"
#include "support/test_files.h"
#include "support/test_server.h"
#include "support/two_desks.h"
#include "transfer/server_copy.h"

#include "core/schedule/weekly_series.h"
#include <QRandomGenerator>
#include <QSignalSpy>

#include <QTemporaryDir>
#include <QUrl>

#include <QTest>
#include <algorithm>
#include <map>
#include <numeric>
#include <tuple>

using namespace velmora;
using namespace velmora::testing;

namespace {

void addEngines()
{
    QTest::addColumn<QString>("engine");
    QTest::newRow("files") << QStringLiteral("files");
    QTest::newRow("server") << QStringLiteral("server");
    QTest::newRow("memory") << QStringLiteral("memory"); // the tests' own engine keeps the contract too
}

Appointment booking(const QString &hora, const QString &nome, QDate date = kMonday)
{
    Appointment made;
    made.date = date;
    made.hora = hora;
    made.nome = nome;
    return made;
}

QStringList namesOn(BookStorage &storage, int slot, QDate date = kMonday)
{
    QString error;
    QVector<Appointment> day;
    if (!storage.readDay(slot, date, &day, &error))
        qFatal("%s", qPrintable(error));
    QStringList names;
    for (const Appointment &stored : std::as_const(day))
        names << stored.nome;
    return names;
}

Appointment storedCalled(BookStorage &storage, const QString &nome)
{
    QString error;
    QVector<Appointment> day;
    if (!storage.readDay(1, kMonday, &day, &error))
        qFatal("%s", qPrintable(error));
    for (const Appointment &stored : std::as_const(day))
        if (stored.nome == nome)
            return stored;
    qFatal("%s is not stored", qPrintable(nome));
}

// Every row of the twelve files exactly as stored: identity, type and bytes of each value.
QStringList everyRow(const TestFiles &files)
{
    QStringList rows;
    for (const QString &name : allFileNames()) {
        const bool book = kindOfFile(name) == FileKind::Appointments;
        const FileFields fields = fileFields(kindOfFile(name));
        QStringList quoted;
        for (const QString &field : fields.texts + fields.numbers)
            quoted << QStringLiteral("quote(%1)").arg(field);
        const QString select = QStringLiteral("SELECT %1 || '|' || %2 FROM %3 ORDER BY rowid %4")
                                   .arg(book ? "rowid" : "'first'", quoted.join(" || '|' || "),
                                        book ? "dados" : "profs", book ? "" : "LIMIT 1");
        for (const QSqlRecord &record : files.exec(name, select))
            rows << name + QLatin1Char(':') + record.value(0).toString();
    }
    return rows;
}

} // namespace

class StorageEngines : public QObject
{
    Q_OBJECT
    const ProgramLanguage speaking_; // the system's, as the program speaks it: counts read right
    // The quick loop runs the files' and the memory engine's rows alone, without a server.
    const bool withoutServer_ = qEnvironmentVariableIsSet("VELMORA_TEST_WITHOUT_SERVER");

private Q_SLOTS:
    void initTestCase()
    {
        if (testServer().isEmpty() && !withoutServer_)
            QFAIL("VELMORA_TEST_SERVER names no server: run the tests through scripts/test.sh");
    }

    void init()
    {
        const QByteArray engine = QTest::currentDataTag();
        if (withoutServer_ && engine != "files" && engine != "memory")
            QSKIP("needs the test server");
    }

    void bookingsKeepTheirOrderAndLinkedCopies_data() { addEngines(); }
    void bookingsKeepTheirOrderAndLinkedCopies()
    {
        QFETCH(QString, engine);
        SharedBooks books(engine);
        auto desk = books.desk();
        QString error;
        QVERIFY(desk->openBook(1, &error));
        const QString awkward = QStringLiteral("O'Neil \"; DROP TABLE dados; -- ?");
        QCOMPARE(desk->add(1, booking("08:00", "First"), 7, &error).outcome, AddOutcome::Stored);
        QCOMPARE(desk->add(1, booking("08:00", awkward), 0, &error).outcome, AddOutcome::Stored);
        QCOMPARE(desk->add(1, booking("07:00", "Third"), 7, &error).outcome, AddOutcome::Stored);
        QCOMPARE(desk->add(1, booking("07:00", "Next day", kMonday.addDays(1)), 0, &error).outcome,
                 AddOutcome::Stored);
        QCOMPARE(namesOn(*desk, 1), (QStringList{"First", awkward, "Third"}));
        QCOMPARE(namesOn(*books.desk(), 7), (QStringList{"First", "Third"}));
        QCOMPARE(namesOn(*desk, 1, kMonday.addDays(1)), QStringList{"Next day"});
    }

    // A patient found in every book, all dates, by a name with its accents and case ignored, or by the
    // digits of a phone.
    void patientsAreFoundInEveryBook_data() { addEngines(); }
    void patientsAreFoundInEveryBook()
    {
        QFETCH(QString, engine);
        SharedBooks books(engine);
        auto desk = books.desk();
        QString error;
        Appointment phoned = booking("09:00", "Conceiçao Lima", kMonday.addDays(40));
        phoned.telefone = QStringLiteral("(11) 9999-0000");
        QCOMPARE(desk->add(1, booking("08:00", "CONCEIÇÃO Souza"), 0, &error).outcome, AddOutcome::Stored);
        QCOMPARE(desk->add(6, phoned, 0, &error).outcome, AddOutcome::Stored);
        QCOMPARE(desk->add(10, booking("08:00", "João da Silva"), 0, &error).outcome, AddOutcome::Stored);
        QVERIFY(desk->openBook(2, &error)); // the placeholder record is found by nothing
        QVector<FoundBooking> found;
        QVERIFY2(desk->findBookings(patientQuery("conceicao"), &found, &error), qPrintable(error));
        sortFound(found, kMonday);
        QCOMPARE(found.size(), 2);
        QCOMPARE(found.at(0).slot, 1);
        QCOMPARE(found.at(1).slot, 6);
        QCOMPARE(found.at(1).booking.telefone, QStringLiteral("(11) 9999-0000"));
        QVERIFY(desk->findBookings(patientQuery("99990000"), &found, &error));
        QCOMPARE(found.size(), 1);
        QVERIFY(desk->findBookings(patientQuery("joao  da"), &found, &error));
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.at(0).slot, 10);
    }

    // The search against a plain scan with the same folding, over random names and phones, while the
    // program and another tool write the books between searches.
    void theSearchFindsWhatAPlainScanFinds_data() { addEngines(); }
    void theSearchFindsWhatAPlainScanFinds()
    {
        QFETCH(QString, engine);
        SharedBooks books(engine);
        auto desk = books.desk();
        const QStringList parts{"Conceição", "CONCEICAO", "João",  "da  Silva",
                                "Ávila",     "ana",       "Lúcia", "Souza"};
        QRandomGenerator random(11);
        const auto randomName = [&] {
            QStringList name;
            for (int i = 0; i < 3; ++i)
                name << parts.at(random.bounded(parts.size()));
            return name.join(' ');
        };
        QString error;
        QVector<FoundBooking> all; // the model: every booking, by slot
        for (int round = 0; round < 4; ++round) {
            for (int i = 0; i < 25; ++i) {
                Appointment made = booking("08:00", randomName(), kMonday.addDays(random.bounded(60)));
                made.telefone = QStringLiteral("(11) 9%1-%2")
                                    .arg(random.bounded(1000, 9999))
                                    .arg(random.bounded(1000, 9999));
                const int slot = 1 + random.bounded(kDoctorSlotCount);
                if (i % 5 == 4)
                    books.addByAnotherTool(slot, made);
                else
                    QCOMPARE(desk->add(slot, made, 0, &error).outcome, AddOutcome::Stored);
                all.append({slot, made});
            }
            // Some renamed and removed by the program.
            for (int i = 0; i < 3; ++i) {
                FoundBooking &chosen = all[random.bounded(all.size())];
                QVector<Appointment> day;
                QVERIFY(desk->readDay(chosen.slot, chosen.booking.date, &day, &error));
                const auto stored = std::find_if(day.begin(), day.end(), [&](const Appointment &b) {
                    return b.nome == chosen.booking.nome;
                });
                QVERIFY(stored != day.end());
                Appointment renamed = *stored;
                renamed.nome = randomName();
                QCOMPARE(desk->update(chosen.slot, *stored, renamed, &error), WriteOutcome::Done);
                chosen.booking.nome = renamed.nome;
            }
            for (const QString &typed :
                 {QStringLiteral("conceicao"), QStringLiteral("joao da"), QStringLiteral("AVILA s"),
                  QStringLiteral("lucia"), all.last().booking.telefone.right(9)}) {
                const PatientQuery query = patientQuery(typed);
                QVector<FoundBooking> found;
                QVERIFY2(desk->findBookings(query, &found, &error), qPrintable(error));
                QStringList foundNames;
                for (const FoundBooking &each : std::as_const(found))
                    foundNames << QStringLiteral("%1 %2").arg(each.slot).arg(each.booking.nome);
                QStringList scanned;
                for (const FoundBooking &each : std::as_const(all))
                    if (matchesQuery(query, each.booking))
                        scanned << QStringLiteral("%1 %2").arg(each.slot).arg(each.booking.nome);
                foundNames.sort();
                scanned.sort();
                QCOMPARE(foundNames, scanned);
            }
            // In the files, through each book's index, complete after the search and kept by the
            // program's own writes.
            if (engine == QLatin1String("files")) {
                desk->add(1, booking("09:00", "Kept By The Program"), 0, &error);
                for (const char *book : {"bdm1.mdb", "bdm15.mdb"}) {
                    const auto first = [&](const char *statement) {
                        return books.files().exec(book, statement).value(0).value(0).toInt();
                    };
                    QCOMPARE(first("SELECT stale FROM booking_search_state"), 0);
                    QCOMPARE(first("SELECT count(*) FROM booking_search"),
                             first("SELECT count(*) FROM dados"));
                }
                // Another tool removes the last booking; the program's next one takes its identity.
                books.files().exec("bdm1.mdb",
                                   "DELETE FROM dados WHERE rowid = (SELECT max(rowid) FROM dados)");
                QCOMPARE(desk->add(1, booking("09:15", "Identity Given Again"), 0, &error).outcome,
                         AddOutcome::Stored);
                QVector<FoundBooking> found;
                QVERIFY(desk->findBookings(patientQuery("kept by the program"), &found, &error));
                QVERIFY(found.isEmpty()); // the one just removed by the other tool
                QVERIFY(desk->findBookings(patientQuery("identity given"), &found, &error));
                QCOMPARE(found.size(), 1);
                QCOMPARE(desk->remove(1, found.first().booking, &error), WriteOutcome::Done);
            }
        }
    }

    void aBookingChangedAtAnotherDeskIsNotOverwritten_data() { addEngines(); }
    void aBookingChangedAtAnotherDeskIsNotOverwritten()
    {
        QFETCH(QString, engine);
        SharedBooks books(engine);
        auto front = books.desk();
        auto phone = books.desk();
        QString error;
        QVERIFY(front->openBook(1, &error) && phone->openBook(1, &error));
        QCOMPARE(front->add(1, booking("08:00", "Ana"), 0, &error).outcome, AddOutcome::Stored);
        const Appointment seenAtFront = storedCalled(*front, "Ana");

        Appointment renamed = storedCalled(*phone, "Ana");
        renamed.nome = QStringLiteral("Bia");
        QCOMPARE(phone->update(1, storedCalled(*phone, "Ana"), renamed, &error), WriteOutcome::Done);
        Appointment overwritten = seenAtFront;
        overwritten.obs = QStringLiteral("front's note");
        QCOMPARE(front->update(1, seenAtFront, overwritten, &error), WriteOutcome::NoLongerStored);
        QCOMPARE(front->remove(1, seenAtFront, &error), WriteOutcome::NoLongerStored);
        QCOMPARE(namesOn(*front, 1), QStringList{"Bia"});
        QVERIFY(storedCalled(*front, "Bia").obs.isEmpty());

        QCOMPARE(front->remove(1, storedCalled(*front, "Bia"), &error), WriteOutcome::Done);
        QCOMPARE(namesOn(*phone, 1), QStringList{});
    }

    // A status belongs to its booking: kept by a change, taken along by a removal, its own in a linked
    // copy, refused for what another desk changed; the history tells each step, who and where.
    void statusesAndHistoryFollowTheBookings_data() { addEngines(); }
    void statusesAndHistoryFollowTheBookings()
    {
        QFETCH(QString, engine);
        SharedBooks books(engine);
        auto front = books.desk();
        auto phone = books.desk();
        QString error;
        QCOMPARE(front->add(1, booking("08:00", "Ana"), 7, &error).outcome, AddOutcome::Stored);
        QCOMPARE(front->add(1, booking("09:00", "Bia"), 0, &error).outcome, AddOutcome::Stored);
        const Appointment ana = storedCalled(*front, "Ana");
        QCOMPARE(ana.status, BookingStatus::ToConfirm);
        QCOMPARE(front->setStatus(1, ana, BookingStatus::Confirmed, &error), WriteOutcome::Done);
        Appointment seen = storedCalled(*phone, "Ana");
        QCOMPARE(seen.status, BookingStatus::Confirmed);
        QCOMPARE(storedCalled(*phone, "Bia").status, BookingStatus::ToConfirm);
        QVector<Appointment> linked;
        QVERIFY(phone->readDay(7, kMonday, &linked, &error));
        QCOMPARE(linked.value(0).status, BookingStatus::ToConfirm);

        Appointment moved = seen;
        moved.hora = QStringLiteral("10:00");
        moved.nome = QStringLiteral("Ana Souza");
        QCOMPARE(phone->update(1, seen, moved, &error), WriteOutcome::Done);
        QCOMPARE(front->setStatus(1, ana, BookingStatus::Missed, &error), WriteOutcome::NoLongerStored);
        const Appointment renamed = storedCalled(*front, "Ana Souza");
        QCOMPARE(renamed.status, BookingStatus::Confirmed);
        QCOMPARE(front->setStatus(1, renamed, BookingStatus::Arrived, &error), WriteOutcome::Done);
        QCOMPARE(front->remove(1, storedCalled(*front, "Ana Souza"), &error), WriteOutcome::Done);

        QVector<HistoryEntry> history;
        QVERIFY2(phone->readHistory(1, ana.id, &history, &error), qPrintable(error));
        QStringList steps;
        for (const HistoryEntry &entry : std::as_const(history)) {
            steps << entry.action + QLatin1Char(' ') + entry.details.section('\n', 0, 1).replace('\n', ';');
            QVERIFY(!entry.computer.isEmpty() && !entry.person.isEmpty());
            QVERIFY(qAbs(entry.at.secsTo(QDateTime::currentDateTimeUtc())) < 600);
        }
        QCOMPARE(
            steps,
            (QStringList{QStringLiteral("added data: %1;hora: 08:00").arg(kMonday.toString(Qt::ISODate)),
                         QStringLiteral("status status: to-confirm → confirmed"),
                         QStringLiteral("changed hora: 08:00 → 10:00;nome: Ana → Ana Souza"),
                         QStringLiteral("status status: confirmed → arrived"),
                         QStringLiteral("removed data: %1;hora: 10:00").arg(kMonday.toString(Qt::ISODate))}));
        // A booking added later under the same name starts to confirm.
        QCOMPARE(front->add(1, booking("10:00", "Ana Souza"), 0, &error).outcome, AddOutcome::Stored);
        const Appointment last = storedCalled(*phone, "Ana Souza");
        QCOMPARE(last.status, BookingStatus::ToConfirm);
        // The last booking removed, its identity is never given again: its history stays its own.
        QCOMPARE(front->remove(1, last, &error), WriteOutcome::Done);
        QCOMPARE(front->add(1, booking("10:00", "Caio"), 0, &error).outcome, AddOutcome::Stored);
        const Appointment next = storedCalled(*phone, "Caio");
        QVERIFY(next.id > last.id);
        QVERIFY(phone->readHistory(1, next.id, &history, &error));
        QCOMPARE(history.size(), 1);
    }

    // The month's figures against a plain count of random bookings, in and around the month; the CSV
    // read back gives the same.
    void monthFiguresMatchAPlainCount_data() { addEngines(); }
    void monthFiguresMatchAPlainCount()
    {
        QFETCH(QString, engine);
        SharedBooks books(engine);
        auto desk = books.desk();
        saveMorningDoctors(*desk,
                           {"Ana", "Bruno", "Carla"}); // 08:00 to 09:00 at 15 minutes: five slots a day
        const QDate from(2026, 12, 1);
        const QDate to(2026, 12, 31);
        const QStringList plans{"Unimed", "UNIMED",          "unimed ",       "Amil",
                                "",       "Bradesco  Saúde", "bradesco saude"};
        QRandomGenerator random(7);
        std::map<int, std::array<int, kBookingStatusCount>> counted; // by doctor, in the month
        std::map<QString, int> perPlan;
        QString error;
        for (int i = 0; i < 120; ++i) {
            const int slot = 1 + random.bounded(3);
            Appointment made =
                booking("08:00", QStringLiteral("P%1").arg(i), from.addDays(random.bounded(-5, 36)));
            made.convenio = plans.at(random.bounded(plans.size()));
            QCOMPARE(desk->add(slot, made, 0, &error).outcome, AddOutcome::Stored);
            const auto status = statusFromNumber(random.bounded(kBookingStatusCount));
            QVector<Appointment> day;
            QVERIFY(desk->readDay(slot, made.date, &day, &error));
            QCOMPARE(desk->setStatus(slot, day.last(), status, &error), WriteOutcome::Done);
            if (made.date >= from && made.date <= to) {
                ++counted[slot][static_cast<size_t>(status)];
                ++perPlan[foldedName(made.convenio)];
            }
        }
        QVERIFY(desk->openBook(2, &error)); // a placeholder record counts for nothing

        MonthReport report;
        QVERIFY2(readMonthReport(*desk, from, to, 0, &report, &error), qPrintable(error));
        QCOMPARE(report.doctors.size(), 3);
        for (const DoctorFigures &doctor : std::as_const(report.doctors)) {
            QCOMPARE(doctor.offered, 30 * 5); // five slots a day, Christmas closed
            QCOMPARE(doctor.byStatus, counted[doctor.slot]);
            int total = 0;
            for (const int count : counted[doctor.slot])
                total += count;
            QCOMPARE(doctor.booked, total);
            QCOMPARE(std::accumulate(doctor.perWeek.begin(), doctor.perWeek.end(), 0), total);
        }
        QCOMPARE(report.plans.size(), 4); // Unimed, Amil, Bradesco Saúde, no plan
        for (const PlanFigures &plan : std::as_const(report.plans))
            QCOMPARE(plan.bookings, perPlan[foldedName(plan.plan)]);

        const QByteArray csv = monthReportCsv(report, QLocale("pt_BR"));
        QVERIFY(csv.startsWith("\xEF\xBB\xBF")); // read as UTF-8 by a spreadsheet
        const QStringList lines = QString::fromUtf8(csv.mid(3)).split("\r\n");
        QCOMPARE(lines.at(0).section(';', 1, 1), QStringLiteral("01/12/2026"));
        const QStringList ana = lines.at(2).split(';');
        QCOMPARE(ana.value(0), QStringLiteral("Ana"));
        QCOMPARE(ana.value(2).toInt(), report.doctors.first().booked);
        QCOMPARE(ana.value(3).toInt(), report.doctors.first().squeezedIn);
        QCOMPARE(QLocale("pt_BR").toDouble(ana.value(4)),
                 qRound(report.doctors.first().occupancy() * 1000) / 10.0);
    }

    void settingsTravelBetweenDesks_data() { addEngines(); }
    void settingsTravelBetweenDesks()
    {
        QFETCH(QString, engine);
        SharedBooks books(engine);
        auto front = books.desk();
        saveMorningDoctors(*front, {"Ana", "D'Ávila"});
        auto phone = books.desk();
        AllDoctorFields fields;
        QString error;
        QVERIFY(phone->readDoctors(&fields, &error));
        QCOMPARE(fields[1].name, std::optional<QString>("D'Ávila"));
        QCOMPARE(fields[1].interval, std::optional<QString>("15"));
        QCOMPARE(fields[1].link, std::optional<QString>("0"));
        // One slot whose hours are kept with the names, one kept apart.
        for (int slot : {3, 8}) {
            WeeklyTimes times;
            times[weeklyTimePosition(6, 4)] = QStringLiteral("2400");
            QVERIFY(front->saveWeeklyTimes(slot, times, &error));
            WeeklyTimes read;
            QVERIFY(phone->readWeeklyTimes(slot, &read, &error));
            QCOMPARE(read[weeklyTimePosition(6, 4)], QStringLiteral("2400"));
            QCOMPARE(read[0], QString(""));
        }
    }

    // A vacation saved over booked days reaches the other desk whole and closes the day's free slots;
    // every booking under it stays as stored, and the month's figures stop offering its slots.
    void aClosureKeepsEveryBookingUnderIt_data() { addEngines(); }
    void aClosureKeepsEveryBookingUnderIt()
    {
        QFETCH(QString, engine);
        SharedBooks books(engine);
        auto front = books.desk();
        saveMorningDoctors(*front, {"Ana", "Bruno"});
        QString error;
        QVERIFY(front->add(1, booking("08:15", "Under the vacation"), 0, &error).outcome ==
                AddOutcome::Stored);
        QVERIFY(front->add(2, booking("08:30", "Bruno's"), 0, &error).outcome == AddOutcome::Stored);
        CalendarEntry vacation;
        vacation.slot = 1;
        vacation.from = kMonday;
        vacation.to = kMonday.addDays(13);
        vacation.reason = QStringLiteral("Férias \"Ana\"; DROP");
        vacation.changedBy = QStringLiteral("maria (vm)");
        vacation.changedAt = QDateTime(kMonday, QTime(9, 0), Qt::UTC);
        CalendarEntry extra;
        extra.kind = CalendarEntry::Kind::ExtraDay;
        extra.slot = 2;
        extra.from = kMonday.addDays(5);
        extra.hours = QStringList{"0800", "1200"};
        QVERIFY(front->saveCalendar({vacation, extra}, &error));
        auto phone = books.desk();
        QVector<CalendarEntry> read;
        QVERIFY2(phone->readCalendar(&read, &error), qPrintable(error));
        QCOMPARE(read.size(), 2);
        QVERIFY(read.at(0) == vacation && read.at(1) == extra);
        if (engine == QLatin1String("server")) { // signed by the server: the login, its clock
            QCOMPARE(read.at(0).changedBy, QUrl(books.database().url()).userName());
        } else {
            QCOMPARE(read.at(0).changedBy, vacation.changedBy);
            QCOMPARE(read.at(0).changedAt, vacation.changedAt);
        }
        QCOMPARE(namesOn(*phone, 1), QStringList{"Under the vacation"});
        // Each doctor's day in its own column, read together.
        const ClinicDay day = readClinicDay(*phone, kMonday);
        QCOMPARE(day.columns.size(), 2);
        QCOMPARE(day.columns.at(0).day.rows.size(), 1); // the booking alone, no free slot
        QCOMPARE(day.columns.at(1).bookings.value(0).nome, QStringLiteral("Bruno's"));
        QCOMPARE(day.columns.at(1).day.rows.size(), 5);
        QVERIFY(front->saveCalendar({}, &error));
        QVERIFY(phone->readCalendar(&read, &error) && read.isEmpty());
    }

    // Held at one desk, the booking is seen held at another (or after a restart) and stays in its place;
    // moved to another doctor's day, it takes its history along, its linked copy follows, and a desk
    // that moves what was already moved changes nothing.
    void aHeldBookingMovesWithItsHistory_data() { addEngines(); }
    void aHeldBookingMovesWithItsHistory()
    {
        QFETCH(QString, engine);
        SharedBooks books(engine);
        auto front = books.desk();
        QString error;
        QVERIFY(front->openBook(1, &error) && front->openBook(2, &error));
        QCOMPARE(front->add(1, booking("09:00", "Moving Patient"), 7, &error).outcome, AddOutcome::Stored);
        const Appointment stored = storedCalled(*front, "Moving Patient");
        QCOMPARE(front->setStatus(1, stored, BookingStatus::Confirmed, &error), WriteOutcome::Done);
        for (int twice = 0; twice < 2; ++twice)
            QCOMPARE(front->hold(1, stored, &error), WriteOutcome::Done);
        auto phone = books.desk();
        QVector<HeldBooking> held;
        QVERIFY2(phone->readHeld(&held, &error), qPrintable(error));
        QCOMPARE(held.size(), 1);
        QCOMPARE(held.at(0).slot, 1);
        QCOMPARE(held.at(0).booking.nome, QStringLiteral("Moving Patient"));
        QCOMPARE(namesOn(*phone, 1), QStringList{"Moving Patient"});

        const QDate thursday = kMonday.addDays(3);
        const Moved moved = phone->move(1, held.at(0).booking, 2, thursday, "14:00", 7, &error);
        QVERIFY2(moved.outcome == WriteOutcome::Done, qPrintable(error));
        QCOMPARE(moved.copy, Moved::Copy::Moved);
        QCOMPARE(namesOn(*front, 1), QStringList{});
        QCOMPARE(namesOn(*front, 7), QStringList{});
        QCOMPARE(namesOn(*front, 7, thursday), QStringList{"Moving Patient"});
        QVector<Appointment> day;
        QVERIFY(front->readDay(2, thursday, &day, &error) && day.size() == 1);
        QCOMPARE(day.at(0).id, moved.id);
        QCOMPARE(day.at(0).hora, QStringLiteral("14:00"));
        QCOMPARE(day.at(0).status, BookingStatus::ToConfirm);
        QVERIFY(front->readHeld(&held, &error) && held.isEmpty());
        QVector<HistoryEntry> history;
        QVERIFY2(front->readHistory(2, moved.id, &history, &error), qPrintable(error));
        QStringList actions;
        for (const HistoryEntry &entry : std::as_const(history))
            actions << entry.action;
        QCOMPARE(actions, (QStringList{"added", "status", "moved"}));
        QVERIFY2(history.last().details.contains(QStringLiteral("doctor: 1 \u2192 2")),
                 qPrintable(history.last().details));
        QVERIFY(history.last().details.contains(QStringLiteral("hora: 09:00 \u2192 14:00")));
        QVERIFY(front->readHistory(1, stored.id, &history, &error) && history.last().action == "moved");

        QCOMPARE(front->move(1, stored, 1, thursday, "15:00", 0, &error).outcome,
                 WriteOutcome::NoLongerStored);
        QCOMPARE(front->hold(1, stored, &error), WriteOutcome::NoLongerStored);
        // Within its book it keeps its identity; put back, it is no longer held.
        QCOMPARE(front->hold(2, day.at(0), &error), WriteOutcome::Done);
        QVERIFY(phone->putBack(2, day.at(0).id, &error));
        QVERIFY(front->readHeld(&held, &error) && held.isEmpty());
        // A copy changed since it was made is left alone.
        QVector<Appointment> copies;
        QVERIFY(front->readDay(7, thursday, &copies, &error) && copies.size() == 1);
        Appointment noted = copies.at(0);
        noted.obs = QStringLiteral("seen by the linked doctor");
        QCOMPARE(front->update(7, copies.at(0), noted, &error), WriteOutcome::Done);
        const Moved again = front->move(2, day.at(0), 2, thursday.addDays(7), "10:00", 7, &error);
        QCOMPARE(again.id, moved.id);
        QCOMPARE(again.copy, Moved::Copy::LeftAlone);
        QCOMPARE(namesOn(*phone, 2, thursday.addDays(7)), QStringList{"Moving Patient"});
        QCOMPARE(namesOn(*phone, 7, thursday), QStringList{"Moving Patient"});
    }

    // Moved into the book that holds its copy, a booking takes the copy's place: one live booking of the
    // patient there, at the new time, whether the day and time change or only the doctor.
    void aBookingMovedIntoItsLinkedBookTakesItsCopysPlace_data() { addEngines(); }
    void aBookingMovedIntoItsLinkedBookTakesItsCopysPlace()
    {
        QFETCH(QString, engine);
        SharedBooks books(engine);
        auto desk = books.desk();
        QString error;
        const QDate wednesday = kMonday.addDays(2);
        for (const auto &[nome, date, hora] :
             {std::tuple{"Same Time", kMonday, "09:00"}, std::tuple{"Other Day", wednesday, "10:00"}}) {
            QCOMPARE(desk->add(1, booking("09:00", nome), 2, &error).outcome, AddOutcome::Stored);
            const Moved moved = desk->move(1, storedCalled(*desk, nome), 2, date, hora, 2, &error);
            QVERIFY2(moved.outcome == WriteOutcome::Done, qPrintable(error));
            QCOMPARE(moved.copy, Moved::Copy::Removed);
            QStringList inBook2 = namesOn(*desk, 2) + namesOn(*desk, 2, wednesday);
            QCOMPARE(inBook2.count(nome), 1);
            QVector<Appointment> day;
            QVERIFY(desk->readDay(2, date, &day, &error));
            const auto placed = std::find_if(day.cbegin(), day.cend(),
                                             [&](const Appointment &one) { return one.nome == nome; });
            QVERIFY(placed != day.cend() && placed->id == moved.id && placed->hora == hora);
        }
        QCOMPARE(namesOn(*desk, 1), QStringList{});
    }

    // Two desks placing held bookings on one free time, each from the day it read: the second is
    // refused in the write, naming the first, however it typed the time.
    void aTimeTakenMeanwhileIsRefusedInTheWrite_data() { addEngines(); }
    void aTimeTakenMeanwhileIsRefusedInTheWrite()
    {
        QFETCH(QString, engine);
        SharedBooks books(engine);
        auto front = books.desk();
        auto phone = books.desk();
        QString error;
        for (const char *const nome : {"Front Patient", "Phone Patient"})
            QCOMPARE(front->add(1, booking("08:00", nome), 0, &error).outcome, AddOutcome::Stored);
        const Appointment second = storedCalled(*phone, "Phone Patient");
        const QDate thursday = kMonday.addDays(3);
        const Moved first =
            front->move(1, storedCalled(*front, "Front Patient"), 2, thursday, "09:00", 0, &error);
        QVERIFY2(first.outcome == WriteOutcome::Done, qPrintable(error));
        QCOMPARE(phone->move(1, second, 2, thursday, "9:00", 0, &error).outcome, WriteOutcome::Failed);
        QVERIFY2(error.contains("Front Patient"), qPrintable(error));
        QCOMPARE(namesOn(*front, 2, thursday), QStringList{"Front Patient"});
        QCOMPARE(namesOn(*front, 1), QStringList{"Phone Patient"});
        QCOMPARE(phone->move(1, second, 2, thursday, "09:30", 0, &error).outcome, WriteOutcome::Done);

        // A series listed before another desk booked one of its times: none of it is stored, unless
        // that session is booked as a squeeze-in.
        QVector<Appointment> sessions;
        for (const int number : {1, 2}) {
            sessions << booking("10:00", "Series Patient", thursday.addDays(7 * (number - 1)));
            sessions.last().series = {0, number, 2};
        }
        QCOMPARE(front->add(2, booking("10:00", "Booked Meanwhile", thursday.addDays(7)), 0, &error).outcome,
                 AddOutcome::Stored);
        QVector<qint64> ids;
        QCOMPARE(phone->addSeries(2, sessions, 0, {}, &ids, &error), AddOutcome::NotStored);
        QVERIFY2(error.contains("Booked Meanwhile"), qPrintable(error));
        QCOMPARE(namesOn(*front, 2, thursday), (QStringList{"Front Patient", "Phone Patient"}));
        QCOMPARE(phone->addSeries(2, sessions, 0, {false, true}, &ids, &error), AddOutcome::Stored);
        QCOMPARE(namesOn(*front, 2, thursday.addDays(7)),
                 (QStringList{"Booked Meanwhile", "Series Patient"}));
    }

    // A hold goes with its booking, removed or cancelled: the book's next record is never taken for it.
    void aHoldGoesWithItsBooking_data() { addEngines(); }
    void aHoldGoesWithItsBooking()
    {
        QFETCH(QString, engine);
        SharedBooks books(engine);
        auto desk = books.desk();
        QString error;
        QVector<HeldBooking> held;
        for (const bool removed : {true, false}) {
            QCOMPARE(desk->add(3, booking("08:00", "Held"), 0, &error).outcome, AddOutcome::Stored);
            QVector<Appointment> day;
            QVERIFY(desk->readDay(3, kMonday, &day, &error) && day.size() == 1);
            QCOMPARE(desk->hold(3, day.at(0), &error), WriteOutcome::Done);
            QCOMPARE(removed ? desk->remove(3, day.at(0), &error)
                             : desk->setStatus(3, day.at(0), BookingStatus::Cancelled, &error),
                     WriteOutcome::Done);
            QVERIFY2(desk->openBook(3, &error), qPrintable(error)); // an empty book gets its placeholder
            QVERIFY(desk->readHeld(&held, &error));
            QCOMPARE(held.size(), 0);
        }
    }

    // A weekly series is stored whole with each session's place; one session removed leaves the others,
    // and "this and the following" changes exactly those, all or nothing.
    void aWeeklySeriesIsWrittenAsOne_data() { addEngines(); }
    void aWeeklySeriesIsWrittenAsOne()
    {
        QFETCH(QString, engine);
        SharedBooks books(engine);
        auto front = books.desk();
        QString error;
        QVERIFY(front->openBook(1, &error) && front->openBook(7, &error));
        QVector<SeriesOccurrence> plan;
        for (int week = 0; week < 5; ++week)
            for (const int day : {1, 3}) // Tuesdays and Thursdays
                plan << SeriesOccurrence{
                    {kMonday.addDays(7 * week + day), "08:00"}, SeriesObstacle::None, {}, SeriesChoice::Book};
        const QVector<Appointment> sessions = seriesBookings(plan, booking("08:00", "Series Patient"));
        QVector<qint64> ids;
        QCOMPARE(front->addSeries(1, sessions, 7, {}, &ids, &error), AddOutcome::Stored);
        QCOMPARE(ids.size(), 10);

        auto phone = books.desk();
        QVector<Appointment> series;
        QVERIFY2(phone->readSeries(1, ids.first(), &series, &error), qPrintable(error));
        QCOMPARE(series.size(), 10);
        for (int i = 0; i < series.size(); ++i) {
            QCOMPARE(series.at(i).id, ids.at(i));
            QCOMPARE(series.at(i).series, (SeriesPlace{ids.first(), i + 1, 10}));
        }
        QVector<Appointment> day;
        QVERIFY(phone->readDay(1, sessions.at(2).date, &day, &error) && day.size() == 1);
        QCOMPARE(sessionText(day.at(0).series), QStringLiteral("3/10"));
        QVERIFY(phone->readDay(7, sessions.at(2).date, &day, &error) && day.size() == 1);
        QCOMPARE(day.at(0).series.series, 0); // the linked doctor's copy is of no series
        QVector<FoundBooking> found;
        QVERIFY(phone->findBookings(patientQuery("Series Patient"), &found, &error));
        QCOMPARE(std::count_if(found.cbegin(), found.cend(),
                               [](const FoundBooking &one) { return one.booking.series.total == 10; }),
                 10);

        // The fifth alone, then a change of the sixth on that desk meanwhile: nothing of a stale write.
        QCOMPARE(phone->writeSeries(1, {{BookingWrite::Kind::Remove, series.at(4), {}, {}}}, 0, &error),
                 WriteOutcome::Done);
        Appointment renamed = series.at(5);
        renamed.obs = QStringLiteral("changed meanwhile");
        QCOMPARE(phone->update(1, series.at(5), renamed, &error), WriteOutcome::Done);
        const auto following = [&](const Appointment &from, BookingWrite::Kind kind) {
            QVector<BookingWrite> writes;
            for (const Appointment &session : seriesInScope(series, from, SeriesScope::ThisAndFollowing)) {
                Appointment moved = session;
                moved.date = session.date.addDays(1);
                moved.hora = QStringLiteral("10:00");
                writes << BookingWrite{kind, session, moved, BookingStatus::Confirmed};
            }
            return writes;
        };
        QCOMPARE(front->writeSeries(1, following(series.at(3), BookingWrite::Kind::Status), 0, &error),
                 WriteOutcome::NoLongerStored);
        QVERIFY(front->readSeries(1, ids.first(), &series, &error) && series.size() == 9);
        QVERIFY(std::all_of(series.cbegin(), series.cend(),
                            [](const Appointment &one) { return one.status == BookingStatus::ToConfirm; }));

        // Read again, the sixth on: confirmed, then a day later at 10:00, each with its history.
        QCOMPARE(front->writeSeries(1, following(series.at(4), BookingWrite::Kind::Status), 0, &error),
                 WriteOutcome::Done);
        QVERIFY(front->readSeries(1, ids.first(), &series, &error));
        QCOMPARE(front->writeSeries(1, following(series.at(4), BookingWrite::Kind::Move), 7, &error),
                 WriteOutcome::Done);
        // The linked doctor's copies go along, but the sixth's, changed since it was copied.
        QVector<Appointment> copies;
        QVERIFY(phone->readPeriod(7, kMonday, kMonday.addDays(40), &copies, &error));
        QStringList copied;
        for (const Appointment &copy : std::as_const(copies))
            copied << QStringLiteral("%1 %2").arg(kMonday.daysTo(copy.date)).arg(copy.hora);
        QCOMPARE(copied, (QStringList{"1 08:00", "3 08:00", "8 08:00", "10 08:00", "15 08:00", "17 08:00",
                                      "23 10:00", "25 10:00", "30 10:00", "32 10:00"}));
        QVERIFY(phone->readSeries(1, ids.first(), &series, &error) && series.size() == 9);
        QStringList placed;
        for (const Appointment &session : std::as_const(series))
            placed << QStringLiteral("%1 %2 %3 %4")
                          .arg(session.series.number)
                          .arg(kMonday.daysTo(session.date))
                          .arg(session.hora)
                          .arg(statusKey(session.status));
        QCOMPARE(placed,
                 (QStringList{"1 1 08:00 to-confirm", "2 3 08:00 to-confirm", "3 8 08:00 to-confirm",
                              "4 10 08:00 to-confirm", "6 18 10:00 to-confirm", "7 23 10:00 to-confirm",
                              "8 25 10:00 to-confirm", "9 30 10:00 to-confirm", "10 32 10:00 to-confirm"}));
        QVector<HistoryEntry> history;
        QVERIFY(front->readHistory(1, ids.at(7), &history, &error));
        QStringList actions;
        for (const HistoryEntry &entry : std::as_const(history))
            actions << entry.action;
        QCOMPARE(actions, (QStringList{"added", "status", "moved"}));

        // The two last ones left: the series is ending.
        QVector<FoundBooking> fromThen;
        QVERIFY(phone->readSeriesEnding(kMonday.addDays(26), &fromThen, &error));
        const QVector<SeriesEnding> ending = seriesEnding(fromThen);
        QCOMPARE(ending.size(), 1);
        QCOMPARE(ending.first().left, 2);
        QCOMPARE(ending.first().last, kMonday.addDays(32));
    }

    // The waiting list is the clinic's: an entry added at one desk is read whole at another, booked into
    // a freed slot once only, with where it came from in the booking's history.
    void theWaitingListIsSharedAndBookedOnce_data() { addEngines(); }
    void theWaitingListIsSharedAndBookedOnce()
    {
        QFETCH(QString, engine);
        SharedBooks books(engine);
        auto front = books.desk();
        auto phone = books.desk();
        QString error;
        WaitingEntry wanting;
        wanting.name = QStringLiteral("Joana D'Arc \"; DROP");
        wanting.phone = QStringLiteral("(11) 98888-7777");
        wanting.slot = 2;
        wanting.from = kMonday;
        wanting.to = kMonday.addDays(30);
        wanting.period = WaitingEntry::Period::Afternoon;
        wanting.notes = QStringLiteral("prefers Fridays");
        wanting.addedAt = QDateTime(kMonday, QTime(8, 0), Qt::UTC);
        wanting.addedBy = QStringLiteral("maria (front)");
        QVERIFY2(front->addToWaitingList(wanting, &error), qPrintable(error));
        WaitingEntry other = wanting;
        other.name = QStringLiteral("Other Patient");
        QVERIFY(front->addToWaitingList(other, &error));
        QVector<WaitingEntry> read;
        QVERIFY2(phone->readWaitingList(&read, &error), qPrintable(error));
        QCOMPARE(read.size(), 2);
        wanting.id = read.at(0).id;
        if (engine == QLatin1String("server")) { // signed by the server, with the login
            QCOMPARE(read.at(0).addedBy, QUrl(testServer()).userName());
            wanting.addedBy = read.at(0).addedBy;
            wanting.addedAt = read.at(0).addedAt;
        }
        QVERIFY(read.at(0) == wanting);
        QCOMPARE(phone->leaveWaitingList(read.at(1).id, WaitingEntry::State::Removed, &error),
                 WriteOutcome::Done);
        QCOMPARE(front->leaveWaitingList(read.at(1).id, WaitingEntry::State::Expired, &error),
                 WriteOutcome::NoLongerStored);

        QVERIFY(phone->openBook(2, &error));
        const Appointment freed = bookingOf(wanting, kMonday, QStringLiteral("14:00"));
        QCOMPARE(phone->bookFromWaitingList(2, wanting.id, freed, &error), AddOutcome::Stored);
        QCOMPARE(front->bookFromWaitingList(2, wanting.id, freed, &error), AddOutcome::NotStored);
        QCOMPARE(namesOn(*front, 2), QStringList{wanting.name});
        QVERIFY(front->readWaitingList(&read, &error));
        QCOMPARE(read.at(0).state, WaitingEntry::State::Booked);
        QCOMPARE(read.at(1).state, WaitingEntry::State::Removed);
        QVector<Appointment> day;
        QVector<HistoryEntry> history;
        QVERIFY(front->readDay(2, kMonday, &day, &error) &&
                front->readHistory(2, day.last().id, &history, &error));
        QCOMPARE(history.size(), 1);
        QCOMPARE(history.at(0).action, QStringLiteral("waiting"));

        // The squeeze-ins each doctor takes a day travel the same way; "no limit" is kept as none.
        SqueezeLimits limits;
        limits[0] = 2;
        limits[2] = 0;
        QVERIFY2(front->saveSqueezeLimits(limits, &error), qPrintable(error));
        SqueezeLimits readLimits;
        QVERIFY(phone->readSqueezeLimits(&readLimits, &error));
        QVERIFY(readLimits == limits);
    }

    void patientsAreOneRecordWithOneCpf_data() { addEngines(); }
    void patientsAreOneRecordWithOneCpf()
    {
        QFETCH(QString, engine);
        SharedBooks books(engine);
        auto front = books.desk();
        auto phone = books.desk();
        QString error;
        Patient ana;
        ana.fullName = QStringLiteral("Ana D'Ávila \"; DROP");
        ana.socialName = QStringLiteral("Duda");
        ana.cpf = QStringLiteral("52998224725");
        ana.birthDate = QDate(1980, 5, 2);
        ana.phones = {{QStringLiteral("(11) 98765-4321"), true}, {QStringLiteral("3333-4444"), false}};
        ana.email = QStringLiteral("ana@example.com");
        ana.address = {QStringLiteral("Av. Paulista"), QStringLiteral("1000"),      QStringLiteral("ap. 3"),
                       QStringLiteral("Bela Vista"),   QStringLiteral("São Paulo"), QStringLiteral("SP"),
                       QStringLiteral("01310100")};
        ana.cards = {{QStringLiteral("Unimed"), QStringLiteral("0 123 456"), QDate(2026, 1, 31)},
                     {QStringLiteral("Unimed"), QStringLiteral("0 123 789"), QDate(2028, 1, 31)}};
        ana.cns = QStringLiteral("898000000000002");
        ana.notes = QStringLiteral("line one\nline two");
        ana.messages = {MessageConsent::No, QDateTime(QDate(2026, 12, 10), QTime(9, 30, 15, 250), Qt::UTC),
                        QStringLiteral("maria")};
        QCOMPARE(front->savePatient(ana, &ana.id, &error), PatientSaved::Saved);
        QVERIFY2(ana.id > 0, qPrintable(error));
        QVector<Patient> read;
        QVERIFY2(phone->readPatients(&read, &error), qPrintable(error));
        QCOMPARE(read.size(), 1);
        QVERIFY(read.first() == ana);

        // One CPF per patient, whether made anew or changed into it; many without one.
        Patient other;
        other.fullName = QStringLiteral("Other");
        other.cpf = ana.cpf;
        qint64 id = 0;
        QCOMPARE(phone->savePatient(other, &id, &error), PatientSaved::CpfTaken);
        other.cpf.clear();
        other.cpfAbsence = CpfAbsence::Newborn;
        QCOMPARE(phone->savePatient(other, &other.id, &error), PatientSaved::Saved);
        QCOMPARE(phone->savePatient(other, &id, &error), PatientSaved::Saved); // changed: still one
        Patient twin = other;
        twin.id = 0;
        QCOMPARE(front->savePatient(twin, &twin.id, &error), PatientSaved::Saved);
        other.cpf = ana.cpf;
        QCOMPARE(front->savePatient(other, &id, &error), PatientSaved::CpfTaken);
        ana.phones.removeLast();
        QCOMPARE(phone->savePatient(ana, &id, &error), PatientSaved::Saved);
        QVERIFY(front->readPatients(&read, &error));
        QCOMPARE(read.size(), 3);
        QVERIFY(read.first() == ana);
        QCOMPARE(read.at(1).cpfAbsence, CpfAbsence::Newborn);
    }

    void aBookingKeepsItsPatientWhereverItGoes_data() { addEngines(); }
    void aBookingKeepsItsPatientWhereverItGoes()
    {
        QFETCH(QString, engine);
        SharedBooks books(engine);
        auto front = books.desk();
        auto phone = books.desk();
        QString error;
        const auto placesOf = [&](qint64 patient) {
            QVector<FoundBooking> found;
            if (!phone->readPatientBookings(patient, &found, &error))
                qFatal("%s", qPrintable(error));
            QStringList places;
            for (const FoundBooking &each : std::as_const(found))
                places << QStringLiteral("%1 %2 %3%4")
                              .arg(each.slot)
                              .arg(each.booking.hora, each.booking.nome,
                                   each.booking.patient == patient ? QString()
                                                                   : QStringLiteral(" (another's)"));
            places.sort();
            return places;
        };
        for (int slot : {1, 2, 3})
            QVERIFY(front->openBook(slot, &error));
        Appointment ana = booking("08:00", "Ana");
        ana.patient = 7;
        QCOMPARE(front->add(1, ana, 2, &error).outcome, AddOutcome::Stored); // with the linked copy
        QVector<Appointment> sessions{booking("09:00", "Ana"), booking("09:00", "Ana", kMonday.addDays(7))};
        for (int i = 0; i < sessions.size(); ++i)
            sessions[i].patient = 7, sessions[i].series = {0, i + 1, 2};
        QVector<qint64> ids;
        QCOMPARE(front->addSeries(1, sessions, 0, {}, &ids, &error), AddOutcome::Stored);
        QCOMPARE(front->add(1, booking("10:00", "Bia"), 0, &error).outcome, AddOutcome::Stored);
        QCOMPARE(placesOf(7), (QStringList{"1 08:00 Ana", "1 09:00 Ana", "1 09:00 Ana", "2 08:00 Ana"}));

        // Moved to another doctor's book, it is still the patient's; the copy is left where it was.
        const Moved moved = front->move(1, storedCalled(*front, "Ana"), 3, kMonday, "11:00", 0, &error);
        QCOMPARE(moved.outcome, WriteOutcome::Done);
        QCOMPARE(placesOf(7), (QStringList{"1 09:00 Ana", "1 09:00 Ana", "2 08:00 Ana", "3 11:00 Ana"}));

        // Given afterwards (a review, a merge), and given to another: a booking no longer there is
        // passed over.
        const Appointment bia = storedCalled(*front, "Bia");
        QVERIFY2(phone->linkBookings({{1, bia.id, 8}, {1, 999999, 8}}, &error), qPrintable(error));
        QCOMPARE(placesOf(8), QStringList{"1 10:00 Bia"});
        QVERIFY(front->linkBookings({{1, bia.id, 7}, {1, ids.first(), 8}}, &error));
        QCOMPARE(placesOf(8), QStringList{"1 09:00 Ana"});
        QCOMPARE(placesOf(7), (QStringList{"1 09:00 Ana", "1 10:00 Bia", "2 08:00 Ana", "3 11:00 Ana"}));
        QVERIFY(placesOf(9).isEmpty());
        qint64 patient = -1;
        QVERIFY(front->readPatientOf(1, bia.id, &patient, &error) && patient == 7);
        QVERIFY(front->readPatientOf(2, 999999, &patient, &error) && patient == 0);
        QVector<BookingLink> links;
        QVERIFY(phone->readBookingLinks(1, &links, &error));
        QCOMPARE(links.size(), 3); // the two sessions and Bia
    }

    void aSetupSavedAtAnotherDeskIsAskedAbout_data() { addEngines(); }
    void aSetupSavedAtAnotherDeskIsAskedAbout()
    {
        QFETCH(QString, engine);
        SharedBooks books(engine);
        auto frontStorage = books.desk();
        auto phoneStorage = books.desk();
        DoctorSetup front(*frontStorage);
        DoctorSetup phone(*phoneStorage);
        AllDoctorFields fields;
        QString error;
        QVERIFY(front.read(&fields, &error) && phone.read(&fields, &error));
        AllDoctorChanges phoneChanges;
        phoneChanges[0].name = QStringLiteral("Phone's");
        QCOMPARE(phone.save(phoneChanges, &error), DoctorSetup::Save::Saved);

        AllDoctorChanges frontChanges;
        frontChanges[0].name = QStringLiteral("Front's");
        QCOMPARE(front.save(frontChanges, &error), DoctorSetup::Save::SavedElsewhere);
        QVERIFY(frontStorage->readDoctors(&fields, &error));
        QCOMPARE(fields[0].name, std::optional<QString>("Phone's"));
        QCOMPARE(front.save(frontChanges, &error, true), DoctorSetup::Save::Saved);
        // Read afresh, nothing was saved meanwhile: no question.
        QVERIFY(phone.read(&fields, &error));
        QCOMPARE(fields[0].name, std::optional<QString>("Front's"));
        QCOMPARE(phone.save(phoneChanges, &error), DoctorSetup::Save::Saved);
    }

    void aChangeOrRemoveOfWhatAnotherDeskChangedIsSaid_data() { addEngines(); }
    void aChangeOrRemoveOfWhatAnotherDeskChangedIsSaid()
    {
        QFETCH(QString, engine);
        TwoDesks desks(engine, {"Ana"});
        AppointmentBook &front = desks.front;
        AppointmentBook &phone = desks.phone;
        Book::expectNothingSaid(addAt(front, "08:15", "Carla"));
        Book::expectNothingSaid(phone.stepDate(DateStep::Today, kMonday)); // the phone desk lists afresh
        const int carla = firstRowStartingWith(front.dayList().rows(), "08:15  Carla");
        front.selectRow(carla);
        phone.selectRow(firstRowStartingWith(phone.dayList().rows(), "08:15  Carla"));
        phone.entry().type(NameField, "Carla Dias");
        QVERIFY(phone.change().messages.isEmpty());

        front.entry().type(NotesField, "typed at the front");
        const Outcome change = front.change();
        QCOMPARE(change.messages.size(), 1);
        QVERIFY(change.messages[0].contains("another desk"));
        QCOMPARE(front.entry().text(NotesField), QStringLiteral("typed at the front"));
        QVERIFY(firstRowStartingWith(front.dayList().rows(), "08:15  Carla Dias") >= 0);

        front.selectRow(carla);
        front.entry().type(NameField, "Carla");
        QVERIFY(front.remove().messages.value(0).contains("another desk"));
        QCOMPARE(namesOn(*desks.phoneStorage, 1).value(0).trimmed(), QStringLiteral("Carla Dias"));
    }

    void whatTheServerHolds_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("used");
        QTest::newRow("empty: the books are made") << QString() << true;
        QTest::newRow("the books: used as they are") << QStringLiteral("books") << true;
        QTest::newRow("books from before statuses: given them")
            << QStringLiteral("books;DROP TABLE bdm1.booking_status;DROP TABLE bdm1.booking_history") << true;
        QTest::newRow("another program's table") << QStringLiteral("CREATE TABLE patients (id int)") << false;
        QTest::newRow("a book short of a field")
            << QStringLiteral("books;ALTER TABLE bdm13.dados DROP COLUMN obs") << false;
    }
    void whatTheServerHolds()
    {
        QFETCH(QString, before);
        QFETCH(bool, used);
        TestDatabase database;
        for (const QString &statement : before.split(';', Qt::SkipEmptyParts)) {
            if (statement == QLatin1String("books"))
                QVERIFY(ServerStorage(database.url()).prepare(nullptr));
            else
                database.exec(statement);
        }
        ServerStorage storage(database.url());
        QString error;
        bool foreign = false;
        QCOMPARE(storage.prepare(&error, &foreign), used);
        QCOMPARE(foreign, !used);
        if (!used) {
            QVERIFY2(error.contains(QStringLiteral("127.0.0.1")), qPrintable(error));
            QVERIFY(error.contains(QStringLiteral("not Velmora's")));
        }
        // One index per book on the date, in the order bookings were added.
        if (used)
            QCOMPARE(
                database.exec("SELECT count(*) FROM pg_indexes WHERE indexname = 'data' AND indexdef LIKE "
                              "'%(data, id)'"),
                QStringList{"10"});
        // A foreign database is left as it was.
        QCOMPARE(database.exec("SELECT count(*) FROM information_schema.tables WHERE table_schema = 'bdm1'"),
                 QStringList{before.isEmpty() || used     ? "5"
                             : before.startsWith("books") ? "5"
                                                          : "0"});
    }

    // Encrypted and verified unless the address says otherwise; each refusal said with what to do.
    void onlyEncryptedVerifiedConnections_data()
    {
        QTest::addColumn<QString>("address"); // %1 the port, %2 another root certificate
        QTest::addColumn<QString>("refusal"); // empty when connected
        QTest::newRow("verified") << "postgresql://velmora@127.0.0.1:%1/postgres"
                                  << "";
        QTest::newRow("plain") << "postgresql://velmora@127.0.0.1:%1/postgres?sslmode=disable"
                               << "accepts only encrypted connections";
        QTest::newRow("another root") << "postgresql://velmora@127.0.0.1:%1/postgres?sslrootcert=%2"
                                      << "could not be verified against the clinic's root";
        QTest::newRow("another name")
            << "host=velmora.invalid hostaddr=127.0.0.1 port=%1 user=velmora dbname=postgres"
            << "made out to another name";
        QTest::newRow("no root here")
            << "postgresql://velmora@127.0.0.1:%1/postgres?sslrootcert=/nonexistent.crt"
            << "root certificate is not on this computer";
        QTest::newRow("nothing listening") << "postgresql://velmora@127.0.0.1:1/postgres"
                                           << "nothing answers at that address and port";
        QTest::newRow("no such login") << "postgresql://nobody_here@127.0.0.1:%1/postgres"
                                       << "the server has no such login";
        QTest::newRow("no such database") << "postgresql://velmora@127.0.0.1:%1/no_such_books"
                                          << "no database of that name";
    }
    void onlyEncryptedVerifiedConnections()
    {
        QFETCH(QString, address);
        QFETCH(QString, refusal);
        const QString url =
            address.arg(QUrl(testServer()).port()).arg(qEnvironmentVariable("VELMORA_TEST_OTHER_ROOT"));
        ServerStorage storage(url);
        QString error;
        QCOMPARE(storage.prepare(&error), refusal.isEmpty());
        QVERIFY2(error.contains(refusal), qPrintable(error));
        // Said once, with the server named once, in the program's words and not libpq's advice.
        QCOMPARE(error.count(shownServer(url)), refusal.isEmpty() ? 0 : 1);
        QVERIFY2(!error.contains("sslmode to disable"), qPrintable(error));
    }

    // A person in the desks' role books, sets statuses and saves the settings, and is named in the
    // history; the books' tables and the history itself are beyond it; a login outside the role is
    // told what it lacks.
    void aDesksRoleHasADesksRightsOnly()
    {
        TestDatabase database;
        QString error;
        QVERIFY2(ServerStorage(database.url()).prepare(&error), qPrintable(error));
        {
            ServerConnection owner(QStringLiteral("Owner"), database.url());
            QStringList lines;
            QVERIFY2(owner.ensureOpen(&error) && setUpDeskRole(owner.database(), &lines, &error),
                     qPrintable(error));
            QVERIFY(lines.join('\n').contains("IN ROLE velmora_desks"));
            // Reached from this computer itself: the clinic's network is to be written in.
            QVERIFY2(lines.join('\n').contains("write the clinic's network in place of 192.168.1.0/24"),
                     qPrintable(lines.join('\n')));
            QVERIFY(setUpDeskRole(owner.database(), &lines, &error)); // a second run changes nothing
        }
        const QString person = QStringLiteral("maria_%1").arg(QCoreApplication::applicationPid());
        const QString stranger = QStringLiteral("joao_%1").arg(QCoreApplication::applicationPid());
        database.exec(QStringLiteral("CREATE ROLE %1 LOGIN IN ROLE velmora_desks").arg(person));
        database.exec(QStringLiteral("CREATE ROLE %1 LOGIN").arg(stranger));
        const auto as = [&database](const QString &role) {
            QUrl url(database.url());
            url.setUserName(role);
            return url.toString();
        };

        ServerStorage desk(as(person));
        QVERIFY2(desk.prepare(&error), qPrintable(error));
        QCOMPARE(desk.add(1, booking("08:00", "Ana"), 2, &error).outcome, AddOutcome::Stored);
        const Appointment ana = storedCalled(desk, "Ana");
        QCOMPARE(desk.setStatus(1, ana, BookingStatus::Confirmed, &error), WriteOutcome::Done);
        QVector<HistoryEntry> history;
        QVERIFY(desk.readHistory(1, ana.id, &history, &error));
        QCOMPARE(history.value(1).person, person);
        AllDoctorChanges changes;
        changes[0].name = QStringLiteral("Dra. Ana");
        QVERIFY2(desk.saveDoctors(changes, &error), qPrintable(error));
        // A desk holds and moves a booking to another book: the server writes the move, naming the desk.
        QCOMPARE(desk.add(1, booking("10:00", "Cora"), 0, &error).outcome, AddOutcome::Stored);
        const Appointment cora = storedCalled(desk, "Cora");
        QCOMPARE(desk.hold(1, cora, &error), WriteOutcome::Done);
        const Moved moved = desk.move(1, cora, 3, kMonday, "10:30", 0, &error);
        QVERIFY2(moved.outcome == WriteOutcome::Done, qPrintable(error));
        QVERIFY(desk.readHistory(3, moved.id, &history, &error));
        QCOMPARE(history.size(), 2);
        QCOMPARE(history.at(0).action, QStringLiteral("added"));
        QCOMPARE(history.at(1).action, QStringLiteral("moved"));
        QCOMPARE(history.at(1).person, person);
        // And books from the waiting list, which the history names.
        WaitingEntry wanting;
        wanting.name = QStringLiteral("Dora");
        wanting.phone = QStringLiteral("1199");
        wanting.addedAt = QDateTime(kMonday, QTime(8, 0), Qt::UTC);
        wanting.addedBy = QStringLiteral("root (vm)");
        QVector<WaitingEntry> waiting;
        QVERIFY2(desk.addToWaitingList(wanting, &error) && desk.readWaitingList(&waiting, &error),
                 qPrintable(error));
        // Signed by the server: the login and its clock.
        QCOMPARE(waiting.value(0).addedBy, person);
        QVERIFY(qAbs(waiting.value(0).addedAt.secsTo(QDateTime::currentDateTimeUtc())) < 600);
        QCOMPARE(
            desk.bookFromWaitingList(3, waiting.value(0).id, bookingOf(wanting, kMonday, "11:00"), &error),
            AddOutcome::Stored);
        QVector<Appointment> third;
        QVERIFY(desk.readDay(3, kMonday, &third, &error) &&
                desk.readHistory(3, third.last().id, &history, &error));
        QCOMPARE(history.value(0).action, QStringLiteral("waiting"));

        // Books set up by an older release, without what this one keeps beside them: a desk still books,
        // and reads none held or waiting, until the set-up is run again.
        database.exec(
            "DROP TABLE public.booking_held, public.waiting_list, public.squeeze_limits, public.patients, "
            "bdm1.booking_patient");
        {
            ServerStorage older(as(person));
            QVERIFY2(older.prepare(&error), qPrintable(error));
            Appointment older1100 = booking("11:00", "Older");
            older1100.patient = 1; // stored alone: its patient is found later, in the review
            QCOMPARE(older.add(1, older1100, 0, &error).outcome, AddOutcome::Stored);
            QVERIFY(!older.linkBookings({{1, 1, 1}}, &error));
            QVERIFY2(error.contains("run velmora --server-setup again"), qPrintable(error));
            QVector<HeldBooking> none;
            QVERIFY(older.readHeld(&none, &error) && none.isEmpty());
            // What needs the new tables tells the receptionist who mends it, not the server's SQL.
            QVERIFY(!older.addToWaitingList(wanting, &error));
            QVERIFY2(error.contains("run velmora --server-setup again") && !error.contains("relation"),
                     qPrintable(error));
            QVector<Patient> patients;
            QVERIFY(older.readPatients(&patients, &error) && patients.isEmpty());
            qint64 id = 0;
            QCOMPARE(older.savePatient(Patient{}, &id, &error), PatientSaved::Failed);
            QVERIFY2(error.contains("run velmora --server-setup again"), qPrintable(error));
            QCOMPARE(older.move(1, storedCalled(older, "Older"), 1, kMonday, "11:30", 0, &error).outcome,
                     WriteOutcome::Failed);
            QVERIFY2(error.contains("run velmora --server-setup again"), qPrintable(error));
            database.exec("DROP FUNCTION public.velmora_save_calendar(text)");
            QVector<CalendarEntry> calendar;
            QVERIFY(!older.changeCalendar([](QVector<CalendarEntry> &, QString *) { return true; }, &calendar,
                                          &error));
            QVERIFY2(error.contains("run velmora --server-setup again"), qPrintable(error));
        }
        {
            ServerConnection owner(QStringLiteral("Owner"), database.url());
            QStringList lines;
            QVERIFY2(owner.ensureOpen(&error) && setUpDeskRole(owner.database(), &lines, &error),
                     qPrintable(error));
        }

        // A patient made and changed through the desks' rights.
        Patient patient;
        patient.fullName = QStringLiteral("Eva");
        QCOMPARE(desk.savePatient(patient, &patient.id, &error), PatientSaved::Saved);
        Patient second = patient;
        second.id = 0;
        QCOMPARE(desk.savePatient(second, &second.id, &error), PatientSaved::Saved);
        patient.notes = QStringLiteral("changed");
        QCOMPARE(desk.savePatient(patient, &patient.id, &error), PatientSaved::Saved);

        // Behind the program's back, a desk's login: a change is written in the history by the server,
        // naming that login; no entry can be forged, no book emptied, no backup day claimed.
        Appointment bia = booking("09:00", "Bia");
        bia.patient = patient.id; // the booking's patient given with it, and given again
        QCOMPARE(desk.add(1, bia, 2, &error).outcome, AddOutcome::Stored);
        bia.hora = QStringLiteral("10:00"); // a second link in the linked book: no statement changes both
        QCOMPARE(desk.add(2, bia, 0, &error).outcome, AddOutcome::Stored);
        QVERIFY2(desk.linkBookings({{1, storedCalled(desk, "Bia").id, second.id}}, &error),
                 qPrintable(error));
        QVector<FoundBooking> ofPatient;
        QVERIFY(desk.readPatientBookings(second.id, &ofPatient, &error) && ofPatient.size() == 1);
        {
            ServerConnection connection(QStringLiteral("Behind"), as(person));
            QVERIFY(connection.ensureOpen(&error));
            QSqlQuery query(connection.database());
            QVERIFY(query.exec(
                QStringLiteral("UPDATE bdm1.dados SET telefone = '9999' WHERE id = %1").arg(ana.id)));
            // Nor a waiting list entry's signature, even claiming to be the owner's copy.
            QVERIFY(query.exec("SET velmora.filling = 'on'"));
            QVERIFY(
                query.exec("INSERT INTO public.waiting_list (nome, slot, period, added_at, added_by, state) "
                           "VALUES ('Forged', 0, 'any', '2000-01-01', 'someone else', 'waiting') RETURNING "
                           "added_by") &&
                query.next());
            QCOMPARE(query.value(0).toString(), person);
        }
        // A calendar entry is signed by the server, with the login and its clock, whatever the desk says.
        CalendarEntry closure;
        closure.from = kMonday;
        closure.changedBy = QStringLiteral("someone else (forged)");
        QVERIFY2(desk.saveCalendar({closure}, &error), qPrintable(error));
        QVector<CalendarEntry> calendar;
        QVERIFY(desk.readCalendar(&calendar, &error) && calendar.size() == 1);
        QCOMPARE(calendar.at(0).changedBy, person);
        QVERIFY(qAbs(calendar.at(0).changedAt.secsTo(QDateTime::currentDateTimeUtc())) < 600);
        QVERIFY(desk.readHistory(1, ana.id, &history, &error));
        QCOMPARE(history.last().action, QStringLiteral("changed"));
        QCOMPARE(history.last().person, person);
        QCOMPARE(history.last().details, QStringLiteral("telefone:  \u2192 9999"));
        QVERIFY(qAbs(history.last().at.secsTo(QDateTime::currentDateTimeUtc())) < 600);
        for (const QString &beyond :
             {QStringLiteral("DROP TABLE bdm1.dados"),
              QStringLiteral("UPDATE bdm1.booking_history SET details = ''"),
              QStringLiteral("CREATE TABLE public.mine (id int)"),
              QStringLiteral(
                  "INSERT INTO bdm1.booking_history (id, at, computer, person, action, details) VALUES "
                  "(1, '2027-01-01T00:00:00Z', 'x', 'joao', 'added', '')"),
              QStringLiteral("DELETE FROM bdm1.dados"), QStringLiteral("UPDATE bdm1.dados SET obs = 'x'"),
              QStringLiteral("DELETE FROM public.patients"),
              QStringLiteral("UPDATE public.patients SET record = '{}'"),
              QStringLiteral("INSERT INTO public.patients (id, record) VALUES (999, '{}')"),
              QStringLiteral("INSERT INTO bdm1.dados (id, data) VALUES (%1, '2027-01-01')")
                  .arg(ana.id + 1000),
              QStringLiteral("UPDATE bdm1.dados SET id = %1 WHERE id = %2").arg(ana.id + 1000).arg(ana.id),
              QStringLiteral("DELETE FROM bdm1.booking_series"),
              QStringLiteral("DELETE FROM bdm1.booking_patient"),
              QStringLiteral("UPDATE bdm2.booking_patient SET patient = 1"),
              QStringLiteral("INSERT INTO public.calendar (entries) VALUES ('[]')"),
              QStringLiteral("DELETE FROM public.calendar"),
              QStringLiteral("UPDATE bdm1.booking_series SET total = 1"),
              QStringLiteral("INSERT INTO public.velmora_backups (day) VALUES ('2099-01-01')")}) {
            ServerConnection connection(QStringLiteral("Beyond"), as(person));
            QVERIFY(connection.ensureOpen(&error));
            QSqlQuery query(connection.database());
            QVERIFY2(!query.exec(beyond), qPrintable(beyond));
        }

        // The day's backup is made with a desk's rights alone, and put back into an empty database
        // whose desks, once --server-setup gave them their rights again, make theirs too.
        QTemporaryDir folder;
        const auto backUp = [&folder](const QString &url) {
            ServerBackup backup(url, QDir(folder.path()), kMonday);
            QSignalSpy finished(&backup, &ServerBackup::finished);
            backup.start();
            if (finished.isEmpty() && !finished.wait(60000))
                qFatal("the backup never ended");
            return finished.first();
        };
        const QList<QVariant> made = backUp(as(person));
        QVERIFY2(made.at(0).toBool(), qPrintable(made.at(1).toString()));
        TestDatabase restored;
        QString report;
        QVERIFY2(restoreServerBackup(restored.url(),
                                     folder.filePath("backups/" + ServerBackup::fileName(kMonday)), &report,
                                     &error),
                 qPrintable(error));
        {
            ServerConnection owner(QStringLiteral("Owner"), restored.url());
            QStringList lines;
            QVERIFY2(owner.ensureOpen(&error) && setUpDeskRole(owner.database(), &lines, &error),
                     qPrintable(error));
        }
        QVERIFY(QFile::remove(folder.filePath("backups/" + ServerBackup::fileName(kMonday))));
        QUrl again(restored.url());
        again.setUserName(person);
        const QList<QVariant> remade = backUp(again.toString());
        QVERIFY2(remade.at(0).toBool(), qPrintable(remade.at(1).toString()));

        ServerStorage outside(as(stranger));
        QVERIFY(outside.prepare(&error)); // the catalogue shows the books to anyone
        QVector<Appointment> day;
        QVERIFY(!outside.readDay(1, kMonday, &day, &error));
        QVERIFY2(error.contains("your login lacks the right to this"), qPrintable(error));
    }

    // Whole books written at once, as an import or a copy writes them: nothing seen before finish(), a
    // book holding bookings refused, a dropped book left as it was; identities, statuses, texts without
    // value, the history and the fields of the settings record given come back as given.
    void wholeBooksFilledAtOnce_data() { addEngines(); }
    void wholeBooksFilledAtOnce()
    {
        QFETCH(QString, engine);
        SharedBooks books(engine);
        auto filler = books.desk();
        auto reader = books.desk();
        QString error;
        QCOMPARE(reader->add(3, booking("08:00", "Kept"), 0, &error).outcome, AddOutcome::Stored);
        QVERIFY(reader->openBook(2, &error));
        std::unique_ptr<StorageFill> fill = filler->fill(&error);
        QVERIFY2(fill, qPrintable(error));
        QVERIFY(!fill->startBook(3, &error));
        QVERIFY2(error.contains("already holds appointments"), qPrintable(error));
        QVERIFY2(fill->startBook(1, &error), qPrintable(error));
        Appointment given = booking("08:00", "Given");
        given.id = 40;
        given.status = BookingStatus::Arrived;
        given.telefone = QStringLiteral("");
        QVERIFY2(fill->append(given, &error) && fill->append(booking("09:00", "Numbered"), &error),
                 qPrintable(error));
        const HistoryEntry entry{QDateTime(kMonday, QTime(7, 30), Qt::UTC), "front", "ana", "status",
                                 "status: x"};
        QVERIFY(fill->appendHistory(40, entry, &error));
        QVERIFY(fill->startBook(2, &error) && fill->append(booking("08:00", "Dropped"), &error));
        fill->dropBook();
        SettingsRecord record;
        record[0].name = QStringLiteral("Dra. Ana");
        record[0].weeklyTimes[0] = QString();
        record[0].weeklyTimes[1] = QStringLiteral("1200");
        QVERIFY2(fill->writeSettings(record, &error), qPrintable(error));
        QCOMPARE(namesOn(*reader, 1), QStringList());
        QVERIFY2(fill->finish(&error), qPrintable(error));

        QCOMPARE(namesOn(*reader, 1), (QStringList{"Given", "Numbered"}));
        const Appointment stored = storedCalled(*reader, "Given");
        QCOMPARE(stored.id, 40);
        QCOMPARE(stored.status, BookingStatus::Arrived);
        QVERIFY(stored.convenio.isNull() && !stored.telefone.isNull());
        QVERIFY(storedCalled(*reader, "Numbered").id > 40);
        QVector<HistoryEntry> history;
        QVERIFY(reader->readHistory(1, 40, &history, &error));
        QCOMPARE(history.value(0).person, QStringLiteral("ana"));
        QCOMPARE(history.value(0).at, entry.at);
        QCOMPARE(namesOn(*reader, 2, placeholderDate()).size(), 1);
        QCOMPARE(namesOn(*reader, 3), QStringList{"Kept"});
        AllDoctorFields doctors;
        WeeklyTimes times;
        QVERIFY(reader->readDoctors(&doctors, &error) && reader->readWeeklyTimes(1, &times, &error));
        QCOMPARE(doctors[0].name, std::optional<QString>("Dra. Ana"));
        QCOMPARE(doctors[0].link, std::optional<QString>("0"));
        QCOMPARE(times[0], QString());
        QCOMPARE(times[1], QStringLiteral("1200"));
    }

    void copyToTheServerAndBack()
    {
        TestFiles files;
        files.prepareCopies();
        files.setDoctor(2, "D'Ávila", "20", {"0800", "1200", "1400", "2400"}, 7);
        files.setDoctor(9, "Nine", "30", {"0700", "0800"});
        for (int i = 0; i < 300; ++i)
            files.addAppointment(1 + i % 10, kMonday.addDays(i % 3), "08:00",
                                 QStringLiteral("Patient %1").arg(i), i % 2 ? "" : "plan", "555",
                                 "O'Neil \"quoted\" \n line");
        // Gaps in the identities, and fields without value as another program leaves them.
        files.exec("bdm2.mdb", "DELETE FROM dados WHERE rowid % 4 = 0");
        files.exec("bdm13.mdb", "INSERT INTO dados (data) VALUES ('2100-12-31')");
        // A status and its history go along, with the identities they belong to, and a weekly series.
        SqliteStorage folder(files.folder());
        QString error;
        QVector<qint64> seriesIds;
        Appointment session;
        session.date = kMonday.addDays(7);
        session.hora = QStringLiteral("09:00");
        session.nome = QStringLiteral("Weekly");
        Appointment next = session;
        next.date = session.date.addDays(7);
        session.series = {0, 1, 2};
        next.series = {0, 2, 2};
        QCOMPARE(folder.addSeries(4, {session, next}, 0, {}, &seriesIds, &error), AddOutcome::Stored);
        const QStringList before = everyRow(files);
        const Appointment first = storedCalled(folder, "Patient 0");
        QCOMPARE(folder.setStatus(1, first, BookingStatus::Arrived, &error), WriteOutcome::Done);
        QCOMPARE(folder.hold(1, first, &error), WriteOutcome::Done); // a desk's work, said and left
        // And the clinic's calendar, signed as it was set.
        CalendarEntry congress;
        congress.slot = 2;
        congress.from = kMonday;
        congress.start = QStringLiteral("1300");
        congress.end = QStringLiteral("1800");
        congress.reason = QStringLiteral("Congresso");
        congress.changedBy = QStringLiteral("maria (vm)");
        QVERIFY(folder.saveCalendar({congress}, &error));
        // And the reception's lists: who waits (one booked already) and the squeeze-ins per day.
        WaitingEntry wanting;
        wanting.name = QStringLiteral("Joana");
        wanting.phone = QStringLiteral("1199");
        wanting.addedAt = QDateTime(kMonday, QTime(8, 0), Qt::UTC);
        QVERIFY(folder.addToWaitingList(wanting, &error) && folder.addToWaitingList(wanting, &error));
        QCOMPARE(folder.leaveWaitingList(1, WaitingEntry::State::Removed, &error), WriteOutcome::Done);
        SqueezeLimits limits;
        limits[1] = 3;
        QVERIFY(folder.saveSqueezeLimits(limits, &error));
        QVector<WaitingEntry> waitingBefore;
        QVERIFY(folder.readWaitingList(&waitingBefore, &error));
        Patient ana; // a patient without a CPF and one with, and a gap in the identities
        ana.fullName = QStringLiteral("Ana");
        ana.cpfAbsence = CpfAbsence::Newborn;
        Patient bia = ana;
        bia.fullName = QStringLiteral("Bia");
        bia.cpf = QStringLiteral("52998224725");
        qint64 id = 0;
        QVERIFY(folder.savePatient(ana, &id, &error) == PatientSaved::Saved &&
                folder.savePatient(ana, &id, &error) == PatientSaved::Saved &&
                folder.savePatient(bia, &id, &error) == PatientSaved::Saved);
        QVector<Patient> patientsBefore;
        QVERIFY(folder.readPatients(&patientsBefore, &error));
        QVERIFY(folder.linkBookings({{4, seriesIds.last(), patientsBefore.last().id}}, &error));
        const auto linkedTo = [&error](BookStorage &storage, qint64 patient) {
            QVector<FoundBooking> found;
            return storage.readPatientBookings(patient, &found, &error) && found.size() == 1
                       ? qMakePair(found.first().slot, found.first().booking.id)
                       : qMakePair(0, qint64(0));
        };

        TestDatabase database;
        const CopyReport to = copyToServer(files.folder(), database.url());
        QVERIFY2(to.done, qPrintable(to.lines.join('\n')));
        QVERIFY(to.lines.contains("bdm2.mdb: 23 appointments copied, every row checked"));
        QVERIFY(to.lines.contains("bdm13.mdb: 30 appointments copied, every row checked")); // no placeholder
        QCOMPARE(to.lines.filter("1 appointment held to be moved is copied where it stands").size(), 1);
        // The server's books are the ones a desk uses.
        ServerStorage desk(database.url());
        QVERIFY(desk.prepare(nullptr));
        QCOMPARE(namesOn(desk, 1).size(), 10);
        QCOMPARE(storedCalled(desk, "Patient 0").status, BookingStatus::Arrived);
        QVector<Appointment> series;
        QVERIFY(desk.readSeries(4, seriesIds.first(), &series, &error) && series.size() == 2);
        QCOMPARE(series.last().series, (SeriesPlace{seriesIds.first(), 2, 2}));
        QVERIFY(!copyToServer(files.folder(), database.url()).done); // not into books already there

        TestFiles back;
        const CopyReport from = copyFromServer(database.url(), back.folder());
        QVERIFY2(from.done, qPrintable(from.lines.join('\n')));
        QCOMPARE(everyRow(back), before);
        QVERIFY(checkFolder(back.folder()).problems.isEmpty());
        SqliteStorage backAgain(back.folder());
        QCOMPARE(storedCalled(backAgain, "Patient 0").status, BookingStatus::Arrived);
        QVERIFY(backAgain.readSeries(4, seriesIds.first(), &series, &error) && series.size() == 2);
        QCOMPARE(series.first().series, (SeriesPlace{seriesIds.first(), 1, 2}));
        QVector<HistoryEntry> history;
        QVERIFY(backAgain.readHistory(1, first.id, &history, &error));
        QCOMPARE(history.value(0).details, QStringLiteral("status: to-confirm \u2192 arrived"));
        QVector<CalendarEntry> calendar;
        QVERIFY(backAgain.readCalendar(&calendar, &error));
        QVERIFY(calendar.size() == 1 && calendar.first() == congress &&
                calendar.first().changedBy == congress.changedBy);
        QVector<WaitingEntry> waitingAfter;
        SqueezeLimits limitsAfter;
        QVERIFY(backAgain.readWaitingList(&waitingAfter, &error) &&
                backAgain.readSqueezeLimits(&limitsAfter, &error));
        QVERIFY(waitingAfter == waitingBefore && limitsAfter == limits);
        QVector<Patient> patientsAfter;
        QVERIFY(backAgain.readPatients(&patientsAfter, &error) && patientsAfter == patientsBefore);
        QCOMPARE(linkedTo(desk, patientsBefore.last().id), qMakePair(4, seriesIds.last()));
        QCOMPARE(linkedTo(backAgain, patientsBefore.last().id), qMakePair(4, seriesIds.last()));
        bia.id = 0;
        QCOMPARE(desk.savePatient(bia, &id, &error), PatientSaved::CpfTaken); // one CPF on the server too
        QCOMPARE(desk.savePatient(ana, &id, &error), PatientSaved::Saved);
        QVERIFY(id > 3); // identities go on past the copied ones
        QVERIFY(desk.addToWaitingList(wanting, &error) && desk.readWaitingList(&waitingAfter, &error));
        QCOMPARE(waitingAfter.last().id, 3);                          // identities go on past the copied ones
        QVERIFY(!copyFromServer(database.url(), back.folder()).done); // not over files already there
    }

    // A link saved at another desk is heard, and every Add after it copies to the linked doctor, also
    // when the settings are no longer read from the server after each booking.
    void aLinkSavedAtAnotherDeskIsFollowed()
    {
        TwoDesks desks(QStringLiteral("server"), {"Ana", "Bruno"});
        Book::expectNothingSaid(addAt(desks.front, "08:00", "Before"));
        AllDoctorFields fields;
        QString error;
        DoctorSetup phoneSetup(*desks.phoneStorage);
        QVERIFY(phoneSetup.read(&fields, &error));
        AllDoctorChanges changes;
        changes[0] = {QStringLiteral("Ana"), 2, {}};
        changes[1] = {QStringLiteral("Bruno"), 0, {}};
        QCOMPARE(phoneSetup.save(changes, &error), DoctorSetup::Save::Saved);
        QTRY_COMPARE_WITH_TIMEOUT(desks.front.doctorSettings().linkedSlot, 2, 1000);
        Book::expectNothingSaid(addAt(desks.front, "08:15", "First"));
        Book::expectNothingSaid(addAt(desks.front, "08:30", "Second"));
        QCOMPARE(namesOn(*desks.phoneStorage, 2), (QStringList{"First", "Second"}));
    }

    void theServerIsNamedWithoutItsPassword_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("shown");
        QTest::newRow("URI") << "postgresql://velmora:secret@10.0.0.5:5433/clinic"
                             << "10.0.0.5:5433/clinic";
        QTest::newRow("URI without host") << "postgres:///clinic"
                                          << "localhost/clinic";
        QTest::newRow("keywords") << "host=db password=secret dbname=clinic"
                                  << "db/clinic";
        QTest::newRow("blanks around =") << "host=127.0.0.1 port=1 password = secret dbname=clinic"
                                         << "127.0.0.1:1/clinic";
        QTest::newRow("quoted") << "host=127.0.0.1 port=1 password='my secret' dbname='a clinic'"
                                << "127.0.0.1:1/a clinic";
        QTest::newRow("URI query") << "postgresql://velmora@127.0.0.1:1/clinic?password=secret"
                                   << "127.0.0.1:1/clinic";
        QTest::newRow("several hosts") << "postgresql://velmora:secret@127.0.0.1:1,127.0.0.2:2/clinic"
                                       << "127.0.0.1:1,127.0.0.2:2/clinic";
        QTest::newRow("bad port") << "postgresql://velmora:secret@127.0.0.1:1x/clinic"
                                  << "127.0.0.1:1x/clinic";
        QTest::newRow("unreadable") << "host=127.0.0.1 secret"
                                    << "(an address that cannot be read)";
    }
    // Every message naming the server goes through the same reading of its address.
    void theServerIsNamedWithoutItsPassword()
    {
        QFETCH(QString, url);
        QFETCH(QString, shown);
        QCOMPARE(shownServer(url), shown);
        QString error;
        QVERIFY(!ServerStorage(url.replace("10.0.0.5:5433", "127.0.0.1:1"), 2000).prepare(&error));
        QVERIFY2(!error.contains("secret") && !error.contains("invalid port number"), qPrintable(error));
    }

    void otherDesksSeeBookingsAndSetupSaves()
    {
        TwoDesks desks(QStringLiteral("server"), {"Ana", "Bruno"});
        AppointmentBook &front = desks.front;
        AppointmentBook &phone = desks.phone;
        Book::expectNothingSaid(addAt(phone, "08:15", "Carla"));
        QTRY_VERIFY_WITH_TIMEOUT(firstRowStartingWith(front.dayList().rows(), "08:15  Carla") >= 0, 1000);

        // The front desk works on a row while the phone desk books: what it typed and picked stays.
        const int carla = firstRowStartingWith(front.dayList().rows(), "08:15  Carla");
        front.selectRow(carla);
        front.entry().type(NotesField, "typing");
        QSignalSpy reselected(&front, &AppointmentBook::rowReselected);
        Book::expectNothingSaid(addAt(phone, "08:30", "Davi"));
        QTRY_VERIFY_WITH_TIMEOUT(firstRowStartingWith(front.dayList().rows(), "08:30  Davi") >= 0, 1000);
        QCOMPARE(reselected.size(), 1);
        QCOMPARE(front.selectedRow(), carla);
        QCOMPARE(front.entry().text(NotesField), QStringLiteral("typing"));
        QVERIFY(front.entry().buttons().change);

        // Statuses, changes and removals are seen as bookings are.
        phone.selectRow(firstRowStartingWith(phone.dayList().rows(), "08:15  Carla"));
        Book::expectNothingSaid(phone.setStatus(BookingStatus::Confirmed));
        QTRY_COMPARE_WITH_TIMEOUT(front.dayList().statusAt(front.selectedRow()), BookingStatus::Confirmed,
                                  1000);
        QCOMPARE(front.entry().text(NotesField), QStringLiteral("typing"));
        phone.selectRow(firstRowStartingWith(phone.dayList().rows(), "08:30  Davi"));
        phone.entry().type(NameField, "Davi Lima");
        Book::expectNothingSaid(phone.change());
        QTRY_VERIFY_WITH_TIMEOUT(firstRowStartingWith(front.dayList().rows(), "08:30  Davi Lima") >= 0, 1000);
        phone.selectRow(firstRowStartingWith(phone.dayList().rows(), "08:30  Davi Lima"));
        Book::expectNothingSaid(phone.remove());
        QTRY_VERIFY_WITH_TIMEOUT(firstRowStartingWith(front.dayList().rows(), "08:30  Davi") < 0, 1000);

        // Another doctor's day and another date leave the list alone: announcements arrive in order,
        // so once the last booking is seen the two before it were heard and passed over.
        const qsizetype listed = reselected.size();
        Book::expectNothingSaid(phone.chooseDoctor(2));
        Book::expectNothingSaid(addAt(phone, "08:00", "Other doctor"));
        Book::expectNothingSaid(phone.chooseDoctor(1));
        Book::expectNothingSaid(phone.stepDate(DateStep::PlusDay, kMonday));
        Book::expectNothingSaid(addAt(phone, "08:00", "Other date"));
        Book::expectNothingSaid(phone.stepDate(DateStep::MinusDay, kMonday));
        Book::expectNothingSaid(addAt(phone, "08:45", "Last"));
        QTRY_VERIFY_WITH_TIMEOUT(firstRowStartingWith(front.dayList().rows(), "08:45  Last") >= 0, 1000);
        QCOMPARE(reselected.size(), listed + 1);

        // The renamed doctor is followed.
        AllDoctorFields fields;
        QString error;
        DoctorSetup phoneSetup(*desks.phoneStorage);
        QVERIFY(phoneSetup.read(&fields, &error));
        AllDoctorChanges changes;
        changes[0] = {QStringLiteral("Ana"), 0, {}};
        changes[1] = {QStringLiteral("Bruno Reis"), 0, {}};
        QCOMPARE(phoneSetup.save(changes, &error), DoctorSetup::Save::Saved);
        QTRY_COMPARE_WITH_TIMEOUT(front.doctorNames().value(1), QStringLiteral("Bruno Reis"), 1000);
        QCOMPARE(front.activeSlot(), 1);
        QCOMPARE(front.entry().text(NotesField), QStringLiteral("typing"));
    }
};

QTEST_GUILESS_MAIN(StorageEngines)
#include "tst_storage_engines.moc"
