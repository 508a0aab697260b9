/*
 * Runs a private PostgreSQL server by starting initdb and pg_ctl as child processes, and talks to
 * it through libpq. The constructor finds the programs, picks a user, makes the folders, writes
 * the settings and starts the server; the first step that fails leaves its reason in skipReason_
 * and ends the work. Server programs go through runServerProgram, whose output collects in the log
 * file that the error texts quote. SQL goes through run, which opens a connection for each call.
 * running_ tells the destructor whether there is a server to shut down.
 */
#include "tests/central/pg_cluster.h"

#include <grp.h>
#include <libpq-fe.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace rz {
namespace {

bool executable(const std::string& path) {
    return access(path.c_str(), X_OK) == 0;
}

/// The folder of initdb and pg_ctl: pg_config's, else Debian's PostgreSQL 15.
std::string serverBindir() {
    std::string bindir;
    if (FILE* pipe = popen("pg_config --bindir 2>/dev/null", "r")) {
        char line[512];
        if (std::fgets(line, sizeof line, pipe)) bindir = line;
        pclose(pipe);
        // fgets keeps the line's end, which would otherwise become part of the path. Without
        // pg_config the pipe yields nothing and bindir stays empty.
        while (!bindir.empty() && (bindir.back() == '\n' || bindir.back() == '\r'))
            bindir.pop_back();
    }
    // pg_config can be present without the server programs, so its folder counts only if initdb is
    // in it. The constructor checks the fallback folder.
    if (bindir.empty() || !executable(bindir + "/initdb")) bindir = "/usr/lib/postgresql/15/bin";
    return bindir;
}

/// value quoted for a libpq key=value string.
std::string quoted(const std::string& value) {
    std::string out = "'";
    for (char c : value) {
        // A quote or backslash gets a backslash in front, so a'b becomes 'a\'b'.
        if (c == '\'' || c == '\\') out += '\\';
        out += c;
    }
    return out + "'";
}

struct ConnectionCloser {
    // PQconnectdb hands back an object even when the connection failed, and that one must go to
    // PQfinish too.
    void operator()(PGconn* connection) const { PQfinish(connection); }
};
struct ResultClearer {
    void operator()(PGresult* result) const { PQclear(result); }
};

using Result = std::unique_ptr<PGresult, ResultClearer>;

Result run(const std::string& conninfo, const std::string& sql) {
    std::unique_ptr<PGconn, ConnectionCloser> connection(PQconnectdb(conninfo.c_str()));
    if (PQstatus(connection.get()) != CONNECTION_OK)
        throw std::runtime_error("cannot connect: " +
                                 std::string(PQerrorMessage(connection.get())));
    // PQexec runs several statements as one transaction unless they contain their own BEGIN or
    // COMMIT, and returns the last one's result. That result stays valid after the connection
    // closes on return.
    Result result(PQexec(connection.get(), sql.c_str()));
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw std::runtime_error(sql + ": " + PQerrorMessage(connection.get()));
    return result;
}

}  // namespace

PgCluster::PgCluster(bool durable) {
    bindir_ = serverBindir();
    if (!executable(bindir_ + "/initdb") || !executable(bindir_ + "/pg_ctl")) {
        skipReason_ = "the PostgreSQL server is not installed (no initdb and pg_ctl in " + bindir_ +
                      "): install the Debian package postgresql";
        return;
    }
    if (geteuid() == 0) {
        const passwd* user = getpwnam("postgres");
        if (!user) user = getpwnam("nobody");
        if (!user) {
            skipReason_ =
                "running as root without a user \"postgres\" or \"nobody\" to run the "
                "PostgreSQL server as";
            return;
        }
        owner_ = static_cast<int>(user->pw_uid);
        ownerGroup_ = static_cast<int>(user->pw_gid);
        // The owner passes through the test's folder to its own.
        chmod(folder_.root().c_str(), 0711);
    }
    dataFolder_ = folder_.path("data");
    socketFolder_ = folder_.path("run");
    logFile_ = folder_.path("server.log");
    // initdb accepts an existing folder if it is empty, and the server refuses a data folder open
    // to all users, hence 0700. Under root the owner could not create these folders itself.
    for (const std::string& made : {dataFolder_, socketFolder_}) {
        mkdir(made.c_str(), 0700);
        if (owner_ >= 0 && chown(made.c_str(), owner_, ownerGroup_) != 0) {
            skipReason_ = "cannot give " + made + " to the server's user";
            return;
        }
    }
    // Others (a program under another user id) may reach the socket.
    chmod(socketFolder_.c_str(), 0755);
    // "-A trust" asks for no password until requirePasswords replaces the rules; the C locale
    // sorts text by its bytes whatever the host's language is.
    if (!runServerProgram({bindir_ + "/initdb", "-D", dataFolder_, "-U", SUPERUSER, "-A", "trust",
                           "-E", "UTF8", "--locale=C", "--no-sync", "--no-instructions"})) {
        skipReason_ = "initdb failed: " + folder_.read("server.log");
        return;
    }
    // The last value given for a setting wins, so lines appended here override those initdb wrote.
    // The socket lies in this cluster's own folder, which lets several clusters use the same PORT.
    std::ofstream conf(dataFolder_ + "/postgresql.conf", std::ios::app);
    conf << "listen_addresses = ''\n"
         << "unix_socket_directories = " << quoted(socketFolder_) << "\n"
         << "port = " << PORT << "\n"
         << "fsync = " << (durable ? "on" : "off") << "\n"
         << "shared_buffers = 16MB\n";
    // Closing writes out the buffered lines before the server reads them.
    conf.close();
    start();
    if (!running_)
        skipReason_ = "the PostgreSQL server did not start: " + folder_.read("server.log");
}

PgCluster::~PgCluster() {
    // An immediate stop skips the final checkpoint, as the data goes away anyway. "-w" waits for
    // the end, because folder_ is destroyed right after this body.
    if (running_)
        runServerProgram({bindir_ + "/pg_ctl", "-D", dataFolder_, "-m", "immediate", "-w", "stop"});
}

std::string PgCluster::conninfo(const std::string& database) const {
    return "host=" + quoted(socketFolder_) + " port=" + std::to_string(PORT) +
           " user=" + SUPERUSER + " dbname=" + quoted(database);
}

std::string PgCluster::createDatabase() {
    const std::string name = "db" + std::to_string(++databases_);
    // CREATE DATABASE cannot run inside a transaction block, so it is sent as a single statement.
    exec("CREATE DATABASE " + name);
    return conninfo(name);
}

void PgCluster::stop() {
    if (!runServerProgram({bindir_ + "/pg_ctl", "-D", dataFolder_, "-m", "fast", "-w", "stop"}))
        throw std::runtime_error("pg_ctl stop failed: " + folder_.read("server.log"));
    // Reached only after a successful stop; after a failed one the destructor tries again.
    running_ = false;
}

void PgCluster::start() {
    // A failed start does not throw, it only leaves running_ false. pg_ctl waits up to 60 seconds.
    running_ = runServerProgram(
        {bindir_ + "/pg_ctl", "-D", dataFolder_, "-l", logFile_, "-w", "-t", "60", "start"});
}

void PgCluster::requirePasswords() {
    std::ofstream hba(dataFolder_ + "/pg_hba.conf", std::ios::trunc);
    // The first matching line decides, so the superuser's line must stand before the one for all
    // roles. Truncating the file keeps its owner, who must still be able to read it.
    hba << "local all " << SUPERUSER << " trust\n"
        << "local all all scram-sha-256\n";
    hba.close();
    if (!runServerProgram({bindir_ + "/pg_ctl", "-D", dataFolder_, "-w", "reload"}))
        throw std::runtime_error("pg_ctl reload failed: " + folder_.read("server.log"));
}

void PgCluster::exec(const std::string& sql, const std::string& database) const {
    run(conninfo(database), sql);
}

std::vector<std::string> PgCluster::rows(const std::string& sql,
                                         const std::string& database) const {
    const Result result = run(conninfo(database), sql);
    std::vector<std::string> rows;
    for (int row = 0; row < PQntuples(result.get()); ++row) {
        std::string line;
        for (int field = 0; field < PQnfields(result.get()); ++field) {
            if (field > 0) line += '|';
            line += PQgetisnull(result.get(), row, field) ? "NULL"
                                                          : PQgetvalue(result.get(), row, field);
        }
        rows.push_back(line);
    }
    return rows;
}

bool PgCluster::runServerProgram(const std::vector<std::string>& arguments) const {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    // execv needs the null pointer as the end of the list. No shell is involved, so paths with
    // spaces need no quoting.
    argv.push_back(nullptr);
    // The server's log file, opened before the fork; the child only switches ids and execs.
    FILE* log = std::fopen(logFile_.c_str(), "a");
    if (!log) return false;
    // Under root the file belongs to root, but pg_ctl's "-l" opens it again under the owner's id.
    if (owner_ >= 0) fchown(fileno(log), owner_, ownerGroup_);
    const pid_t child = fork();
    if (child == 0) {
        dup2(fileno(log), STDOUT_FILENO);
        dup2(fileno(log), STDERR_FILENO);
        if (chdir("/") != 0) _exit(126);  // the test's folder may be closed to the owner
        // The user id changes last, since without root's rights the groups could no longer be
        // changed.
        if (owner_ >= 0 &&
            (setgroups(0, nullptr) != 0 || setgid(ownerGroup_) != 0 || setuid(owner_) != 0))
            _exit(126);
        execv(argv[0], argv.data());
        // Reached only when execv failed. _exit leaves the parent's buffered output and exit
        // handlers alone.
        _exit(127);
    }
    std::fclose(log);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return false;
    // A program ended by a signal counts as failed, as does any exit code but 0.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace rz
