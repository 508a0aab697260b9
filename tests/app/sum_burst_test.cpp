// A sum line in the same burst as the calls it counts (the backlog the PBX held while the PC
// was off): the calls are taken into the store before the program's own figures are summed,
// so no compensation is offered when they match.

#include <gtest/gtest.h>

#include <string>

#include "tests/app/program_fixture.h"
#include "tests/app/receive_fixture.h"

namespace rz {
namespace {

using SumBurstTest = ScriptedCom1Test;

TEST_F(SumBurstTest, MatchingFiguresOfOneRingFillOfferNoCompensation) {
    writeFiles(0);
    const std::string end("\n\r\0", 3);
    std::string shown;
    backend.type(" ");  // the RTS prompt
    backend.inspect([&] {
        ports.line->receive(" G  21 | 05.03.98  14:27 | 0301234567      |    12 |     1,44" + end +
                            " G  21 | 05.03.98  14:31 | 0301234568      |     8 |     0,96" + end +
                            "Tln 21 Einh.:     20 Betrag:     2,40 DM" + end);
    });
    backend.idle(100);
    backend.inspect([&] { shown = screenText(program.ui); });
    backend.type(" ");
    backend.inspect([&] { EXPECT_EQ(program.store.totalCount(), 2); });
    scriptQuit();
    backend.type(" ");  // the exit reminder
    try {
        EXPECT_EQ(run(), 0);
    } catch (const ScriptRunDry&) {
        ADD_FAILURE() << screenText(program.ui);
    }
    EXPECT_NE(shown.find("Interne Gebührensumme für einzelnen Teilnehmer"), std::string::npos)
        << shown;
    EXPECT_NE(shown.find("Einh.     20 Betrag      2.40 DM"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Ausgleich nicht möglich oder nicht notwendig"), std::string::npos);
    EXPECT_EQ(shown.find("Ausgleichsbuchung einfügen"), std::string::npos);
    EXPECT_EQ(folder.read("TEST.GEB").size(), 2u * CHARGE_RECORD_SIZE);
}

}  // namespace
}  // namespace rz
