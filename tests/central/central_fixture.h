#pragma once
// One throw-away cluster for all tests of a suite (a fresh database for each test), the
// default settings of a site and records numbered by their units.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "central/call_row.h"
#include "central/pg_connection.h"
#include "charges/cost_settings.h"
#include "charges/subscriber_table.h"
#include "config/config_record.h"
#include "directory/speed_dial_directory.h"
#include "tests/central/pg_cluster.h"

namespace rz {

/// A record of the shared table's tests: a G call of subscriber 21 on 3.2.1997 14:05 whose units
/// are n, by which the tests number their records.
inline ChargeEntry tableEntry(int n) {
    ChargeEntry e;
    e.callType = CallType::Outgoing;
    e.subscriber = 21;
    e.hour = 14;
    e.minute = 5;
    e.day = 3;
    e.month = 2;
    e.year = 97;
    e.number = "0301234567";
    e.units = static_cast<std::uint16_t>(n);
    e.amountHundredths = static_cast<std::uint32_t>(n * 12);
    return e;
}

class CentralTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { cluster_ = std::make_unique<PgCluster>(); }
    static void TearDownTestSuite() { cluster_.reset(); }
    void SetUp() override {
        if (!cluster_->skipReason().empty()) GTEST_SKIP() << cluster_->skipReason();
        conninfo = cluster_->createDatabase();
        database = conninfo.substr(conninfo.rfind('=') + 2);
        database.pop_back();  // the closing quote
        std::string error, label;
        connection = connectDatabase(conninfo, error, label);
        ASSERT_TRUE(connection) << error;
    }
    PgCluster& cluster() { return *cluster_; }
    std::vector<std::string> rows(const std::string& sql) { return cluster_->rows(sql, database); }
    CallRow row(const ChargeEntry& e) { return maker.make(encodeChargeEntry(e)); }
    CallRow serviceRow(const ChargeEntry& e, std::int64_t seq) {
        CallRow r = row(e);
        r.seq = seq;
        return r;
    }

    static inline std::unique_ptr<PgCluster> cluster_;
    std::string conninfo, database;
    PgConnection connection;
    SubscriberTable subscribers;
    CostSettings costs;
    ConfigRecord record;
    SpeedDialDirectory directory;
    ReportSources sources{subscribers, costs, record, directory};
    CallRowMaker maker{sources};
};

}  // namespace rz
