// rirezor-report: the HTML report, workbook or CSV of a charge file, for scripts and cron.

#include <iostream>
#include <string>
#include <vector>

#include "platform/date_time.h"
#include "rirezor_report/report_command.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return rz::reportMain(arguments, rz::localNow(), std::cout, std::cerr);
}
