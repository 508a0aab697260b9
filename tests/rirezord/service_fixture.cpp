#include "tests/rirezord/service_fixture.h"

#include <sstream>

#include "charges/charge_file.h"
#include "rirezord/spool.h"

namespace rz {

std::vector<int> ServiceFixture::take() {
    std::vector<int> now;
    if (!folder.exists(PUBLISHED_LOG_NAME)) return now;
    std::vector<ChargeEntry> entries;
    EXPECT_EQ(readChargeFile(folder.path(PUBLISHED_LOG_NAME), entries), 0);
    for (const ChargeEntry& e : entries) now.push_back(e.units);
    unlink(folder.path(PUBLISHED_LOG_NAME).c_str());
    taken.insert(taken.end(), now.begin(), now.end());
    return now;
}

std::vector<std::string> logLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string readAll(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    return text;
}

}  // namespace rz
