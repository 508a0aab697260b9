// The shared table: its layout made and upgraded, a service's rows in exactly once (also when
// the history holds them), the history loaded once, and a record's decoded columns.

#include "central/calls_table.h"

#include <gtest/gtest.h>

#include <vector>

#include "central/history_load.h"
#include "tests/central/central_fixture.h"
#include "tests/central/site_rows.h"

namespace rz {
namespace {

using Rows = std::vector<std::string>;

// Runs the table functions over the fixture's own connection and reads the outcome back through
// SQL. The helpers fix the currency to DM and default to site berlin, so a test names a site only
// where two of them must be kept apart.
struct CallsTable : CentralTest {
    void prepare(const std::string& site = "berlin") {
        std::string error;
        ASSERT_TRUE(prepareCallsTable(connection.get(), site, "DM", error)) << error;
    }
    void insert(const std::vector<CallRow>& calls, const std::string& site = "berlin") {
        std::string error;
        ASSERT_TRUE(insertServiceCalls(connection.get(), site, "DM", calls, error)) << error;
    }
    // Returns how many records went in as new rows. The count starts at -1 so that a call which
    // never sets it cannot pass for a load that found nothing new. The check is an EXPECT because
    // ASSERT cannot be used in a function that returns a value.
    std::int64_t loadHistory(const std::vector<int>& units, const std::string& site = "berlin") {
        std::vector<ChargeRecordBytes> records;
        for (int n : units) records.push_back(encodeChargeEntry(tableEntry(n)));
        std::string error;
        std::int64_t inserted = -1;
        EXPECT_TRUE(insertHistory(connection.get(), site, "DM", maker, records, inserted, error))
            << error;
        return inserted;
    }
    std::vector<int> units(const std::string& site = "berlin") {
        return siteUnits(cluster(), database, site);
    }
};

TEST_F(CallsTable, IsMadeWithItsIndexesAndVersionOnceAndThenLeftAlone) {
    prepare();
    prepare();  // a second service, or the next start
    EXPECT_EQ(rows("SELECT version FROM rirezor_schema"), Rows{"2"});
    // Folding the columns into one string in table order pins their names, types and sequence
    // together. A column added, dropped or moved shows up here, and a change of layout also has to
    // raise the version checked above.
    EXPECT_EQ(
        rows("SELECT string_agg(column_name || ':' || data_type, ',' ORDER BY ordinal_position) "
             "FROM information_schema.columns WHERE table_name = 'calls'"),
        Rows{"id:bigint,site:text,seq:bigint,record:bytea,call_type:character,"
             "subscriber:smallint,subscriber_name:text,call_time:timestamp without time "
             "zone,number:text,directory_name:text,units:integer,pbx_amount:numeric,"
             "amount:numeric,counts:boolean,counted:double precision,project:smallint,"
             "project_name:text,duration:interval,currency:text,inserted_at:timestamp "
             "with time zone"});
    EXPECT_EQ(rows("SELECT indexname FROM pg_indexes WHERE tablename = 'calls' ORDER BY 1"),
              (Rows{"calls_pkey", "calls_site_history", "calls_site_seq", "calls_site_time"}));
}

TEST_F(CallsTable, AnOlderLayoutIsUpgradedWithWhatAReportOfItsRowsWouldShow) {
    // Version 1 has no counted and no currency column. Each record is a single byte, too short to
    // be decoded as a charge entry, so the upgrade has to fill the new columns from the other
    // columns of the row.
    cluster().exec(R"(
        CREATE TABLE calls (id bigserial PRIMARY KEY, site text NOT NULL, seq bigint,
          record bytea NOT NULL, call_type char(1) NOT NULL, subscriber smallint NOT NULL,
          subscriber_name text NOT NULL, call_time timestamp, number text NOT NULL,
          directory_name text NOT NULL, units integer NOT NULL, pbx_amount numeric(10,2) NOT NULL,
          amount numeric(12,2) NOT NULL, counts boolean NOT NULL, project smallint NOT NULL,
          project_name text NOT NULL, duration interval,
          inserted_at timestamptz NOT NULL DEFAULT now());
        CREATE UNIQUE INDEX calls_site_seq ON calls (site, seq) WHERE seq IS NOT NULL;
        CREATE TABLE rirezor_schema (version integer NOT NULL);
        INSERT INTO rirezor_schema VALUES (1);
        INSERT INTO calls (site, seq, record, call_type, subscriber, subscriber_name, number,
          directory_name, units, pbx_amount, amount, counts, project, project_name) VALUES
          ('berlin', 1, '\x41', 'G', 21, '', '030', '', 3, 0.36, 0.36, true, 0, ''),
          ('berlin', 2, '\x41', 'K', 21, '', '030', '', 0, 0, 0.00, false, 0, ''),
          ('essen', 1, '\x41', 'G', 22, '', '030', '', 5, 0.60, 0.61, true, 0, ''))",
                   database);
    // The upgrade fills counted for the rows of both sites but currency for berlin's alone. Row 2
    // of berlin does not count and gets 0; essen's row gets 0.61, its amount, and not the 0.60 of
    // pbx_amount.
    prepare();
    EXPECT_EQ(rows("SELECT version FROM rirezor_schema"), Rows{"2"});
    // The other site's currency comes with its own service's start.
    EXPECT_EQ(rows("SELECT site, seq, counted, currency FROM calls ORDER BY site, seq"),
              (Rows{"berlin|1|0.36|DM", "berlin|2|0|DM", "essen|1|0.61|"}));
    std::string error;
    // The table is at version 2 by now, so filling in a site's currency must not depend on an
    // upgrade taking place in the same call.
    ASSERT_TRUE(prepareCallsTable(connection.get(), "essen", "EUR", error)) << error;
    EXPECT_EQ(rows("SELECT currency FROM calls WHERE site = 'essen'"), Rows{"EUR"});
}

TEST_F(CallsTable, ANewerLayoutIsRefused) {
    prepare();
    cluster().exec("UPDATE rirezor_schema SET version = 3", database);
    std::string error;
    EXPECT_FALSE(prepareCallsTable(connection.get(), "berlin", "DM", error));
    EXPECT_EQ(error, "die Tabelle calls hat die neuere Version 3");
}

TEST_F(CallsTable, AServiceRowSentAgainIsSkippedAndEachSiteKeepsItsOwnNumbers) {
    prepare();
    // Numbers are unique per site, not per table. Of the second batch 1 and 2 are skipped and 3
    // goes in, and the call still reports success; essen's number 1 does not collide with
    // berlin's.
    insert({serviceRow(tableEntry(1), 1), serviceRow(tableEntry(2), 2)});
    // The batch after a commit that was not seen: sent again, with the next one.
    insert(
        {serviceRow(tableEntry(1), 1), serviceRow(tableEntry(2), 2), serviceRow(tableEntry(3), 3)});
    insert({serviceRow(tableEntry(7), 1)}, "essen");
    EXPECT_EQ(units(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(units("essen"), std::vector<int>{7});
    EXPECT_EQ(rows("SELECT seq FROM calls WHERE site = 'berlin' ORDER BY seq"),
              (Rows{"1", "2", "3"}));
}

TEST_F(CallsTable, TheHistoryIsLoadedOnceAndAServiceRowClaimsItsHistoryRow) {
    prepare();
    insert({serviceRow(tableEntry(1), 1)});
    // The charge files hold 1 (the service's), 2 twice and 3.
    EXPECT_EQ(loadHistory({1, 2, 2, 3}), 3);
    // Equal records are matched by how many there are, not merely by whether one exists. The first
    // load added 2, 2 and 3 beside the service's 1; now two rows of 2 stand against the two in the
    // files, and nothing is left to add.
    EXPECT_EQ(loadHistory({1, 2, 2, 3}), 0);
    EXPECT_EQ(loadHistory({1, 2, 2, 3}, "essen"), 4);  // another site's records are its own
    // The service's queue brings 3, which the history holds: it takes that row.
    insert({serviceRow(tableEntry(3), 2)});
    // The claimed row keeps its id and only receives the number 2, so the call with 3 units stands
    // once, in its old place. Both rows of 2 stay without a number, as no service row has matched
    // them.
    EXPECT_EQ(rows("SELECT units, seq FROM calls WHERE site = 'berlin' ORDER BY id"),
              (Rows{"1|1", "2|NULL", "2|NULL", "3|2"}));
    // Loaded again after that: still nothing new.
    EXPECT_EQ(loadHistory({1, 2, 2, 3}), 0);
    // Numbered rows come first in this list: 1 and 3 hold the numbers 1 and 2, the two 2s hold
    // none. By id the order would be 1, 2, 2, 3.
    EXPECT_EQ(units(), (std::vector<int>{1, 3, 2, 2}));
}

TEST_F(CallsTable, AServiceRoleWithTheRightsREADMEGivesWritesAndClaimsItsRows) {
    prepare();
    loadHistory({2});
    // Claiming a history row needs UPDATE on seq alone, and a new row needs the sequence because
    // its id defaults to the next value.
    cluster().exec(R"(
        CREATE ROLE clerk LOGIN;
        GRANT SELECT, INSERT, UPDATE (seq) ON calls TO clerk;
        GRANT USAGE ON SEQUENCE calls_id_seq TO clerk;
        GRANT SELECT ON rirezor_schema TO clerk)",
                   database);
    std::string error, label;
    // The fixture's conninfo already names a user; libpq takes the last of a repeated keyword, so
    // the appended one wins.
    const PgConnection clerk = connectDatabase(conninfo + " user=clerk", error, label);
    ASSERT_TRUE(clerk) << error;
    // Succeeds although clerk can only read the version table and may change no column of an
    // existing call but seq.
    ASSERT_TRUE(prepareCallsTable(clerk.get(), "berlin", "DM", error)) << error;
    const std::vector<CallRow> calls = {serviceRow(tableEntry(1), 1), serviceRow(tableEntry(2), 2)};
    ASSERT_TRUE(insertServiceCalls(clerk.get(), "berlin", "DM", calls, error)) << error;
    // Both paths ran under these rights: 2 claimed the history row, which has the lower id, and 1
    // was inserted after it.
    EXPECT_EQ(rows("SELECT units, seq FROM calls ORDER BY id"), (Rows{"2|2", "1|1"}));
    // Nothing beyond that: it cannot change a call.
    EXPECT_FALSE(execCommand(clerk.get(), "UPDATE calls SET units = 0", error));
    EXPECT_EQ(error, "ERROR:  permission denied for table calls");
}

TEST_F(CallsTable, ARowHoldsTheRecordAndItsColumnsAsTheReportShowsThem) {
    prepare();
    ChargeEntry memory = tableEntry(4);
    memory.callType = CallType::Memory;
    memory.year = 126;  // from the PC clock: 2026
    memory.durationHours = 1;
    memory.durationMinutes = 2;
    memory.durationSeconds = 3;
    ChargeEntry noDate = tableEntry(5);
    // PostgreSQL would refuse 30 February as a timestamp. The row must go in all the same, with a
    // null call_time, or one bad date would hold up its whole batch.
    noDate.day = 30;  // 30.02. does not exist
    ChargeEntry compensation = tableEntry(0);
    compensation.callType = CallType::Compensation;
    compensation.number.clear();
    // 16777216 - 150 = 16777066, which read as a signed 24-bit number is -150 hundredths.
    compensation.amountHundredths = 0x1000000 - 150;  // -1.50 in 24 bits
    insert({serviceRow(tableEntry(3), 1), serviceRow(memory, 2), serviceRow(noDate, 3),
            serviceRow(compensation, 4)});
    const Rows all = siteRows(cluster(), database, "berlin");
    ASSERT_EQ(all.size(), 4u);
    // The record's bytes as they are, and the columns as the report's row shows them.
    std::string hex;
    // Two lower-case digits per byte, high half first, to match the form in which siteRows gives
    // the record.
    for (std::uint8_t b : encodeChargeEntry(tableEntry(3))) {
        static constexpr char DIGITS[] = "0123456789abcdef";
        hex += {DIGITS[b >> 4], DIGITS[b & 15]};
    }
    EXPECT_EQ(all[0],
              "1|" + hex + "|G|21|1997-02-03 14:05:00|0301234567|3|0.36|0.36|t|0.36|NULL|DM");
    // Comparing from the type letter on leaves out the number and the record's hex digits, which
    // the first row has covered.
    EXPECT_EQ(all[1].substr(all[1].find("|M|")),
              "|M|21|2026-02-03 14:05:00|0301234567|4|0.48|0.48|t|0.48|01:02:03|DM");
    // The same value appears as 0.60 and as 0.6: the amounts are numeric with two places, counted
    // is double precision and prints without the trailing zero.
    EXPECT_EQ(all[2].substr(all[2].find("|G|")), "|G|21|NULL|0301234567|5|0.60|0.60|t|0.6|NULL|DM");
    EXPECT_EQ(all[3].substr(all[3].find("|A|")),
              "|A|21|1997-02-03 14:05:00|[- Ausgleich -]|0|-1.50|-1.50|t|-1.5|NULL|DM");
}

}  // namespace
}  // namespace rz
