#pragma once
// A throw-away PostgreSQL cluster for the tests: initdb into a temporary folder, the server
// started with pg_ctl on a Unix socket in that folder only (listen_addresses=''), stopped and
// removed with the folder at the end. The server refuses to run as root, so when the tests run
// as root the cluster belongs to the unprivileged user "postgres" (or "nobody") and its
// commands run under that id through setpriv.
//
// Use:
//     PgCluster cluster;
//     if (!cluster.skipReason().empty()) GTEST_SKIP() << cluster.skipReason();
//     const std::string conninfo = cluster.createDatabase();

#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace rz {

class PgCluster {
  public:
    /// Makes and starts the cluster; when the server binaries are missing or the cluster does
    /// not start, skipReason() says why and nothing else may be called. durable: the server
    /// syncs its commits to disk as a production server does (for benchmarks); else it leaves
    /// them to the system, which a test that stops only the server may.
    explicit PgCluster(bool durable = false);
    ~PgCluster();
    PgCluster(const PgCluster&) = delete;
    PgCluster& operator=(const PgCluster&) = delete;

    /// Empty when the cluster runs, else the reason (for GTEST_SKIP or a failure).
    const std::string& skipReason() const { return skipReason_; }

    /// The libpq key=value connection string of database as the cluster's superuser.
    std::string conninfo(const std::string& database = "postgres") const;
    /// A new empty database ("db1", "db2", ...) and its conninfo.
    std::string createDatabase();
    /// The folder holding the server's socket (libpq's host for it), and the port of its name.
    const std::string& socketFolder() const { return socketFolder_; }
    int port() const { return PORT; }

    /// Stops the server (fast: open sessions are ended) and waits until it is down.
    void stop();
    /// Starts the stopped server and waits until it takes connections.
    void start();

    /// From now on every role but the superuser logs in with its password (scram-sha-256).
    void requirePasswords();

    /// Runs sql (one or more statements) in database; throws std::runtime_error with the
    /// server's message when it fails.
    void exec(const std::string& sql, const std::string& database = "postgres") const;
    /// The rows of a query, each its fields joined by '|', NULL as "NULL".
    std::vector<std::string> rows(const std::string& sql,
                                  const std::string& database = "postgres") const;

    /// The name of the cluster's superuser.
    static constexpr const char* SUPERUSER = "rirezor_admin";

  private:
    static constexpr int PORT = 5432;
    /// Runs a server program (initdb, pg_ctl) under the cluster owner's id; true on exit 0.
    bool runServerProgram(const std::vector<std::string>& arguments) const;

    TempFolder folder_;
    std::string bindir_;
    std::string dataFolder_;
    std::string socketFolder_;
    std::string logFile_;
    int owner_ = -1;  // the uid the server programs run under, -1: this process's own
    int ownerGroup_ = -1;
    bool running_ = false;
    int databases_ = 0;
    std::string skipReason_;
};

}  // namespace rz
