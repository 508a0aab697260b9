// The configuration menu working on the program's list: a new unit cost or currency reaches the
// list lines and the sum through the cost settings and a rebuilt view.

#include <gtest/gtest.h>

#include "app/list_view.h"
#include "config/config_menu.h"
#include "config/config_state.h"
#include "tests/app/mark_config.h"
#include "tests/app/menu_fixture.h"

namespace rz {
namespace {

class ConfigMenuListTest : public MenuTest {
  protected:
    ConfigMenuListTest() {
        program.config.record = markConfigRecord();
        deriveConfigValues(program.config, program.filters, program.groups, program.subscribers);
        computeFilterBounds(program.filters);
        program.config.record.projects[4].rate = encodeReal48(0.15);
        program.config.record.speedDialProject[7] = 5;
        refreshCostSettings(program);
        // A memory entry of 1.21 whose number belongs to project 5: its units follow from the
        // unit cost, its amount from the project's rate.
        loadEntries("TEST.GEB", {entryAt(CallType::Memory, 21, 5, 3, 98, 9, 5, 121),
                                 entryAt(CallType::Outgoing, 22, 6, 3, 98, 9, 6, 146)});
        program.store.entries[0].directoryIndex = 7;
        rebuildListView(program);
        context.hooks.rebuildView = [this](Ui&) {
            refreshCostSettings(program);
            rebuildListView(program);
        };
    }

    // The sum line of the main screen from the sum's label on.
    std::string sumLine() {
        drawMainScreen(program);
        const std::string row = screenRow(ui, screenRows(ui.screen) - 7);
        return row.substr(row.find("Gebührensumme"), 33);
    }

    ConfigMenuContext context{program.config,      program.filters,           program.groups,
                              program.subscribers, program.activeValueColour, {}};
};

TEST_F(ConfigMenuListTest, NewUnitCostAndCurrencyChangeTheLineAmountAndTheSum) {
    const std::string lineBefore = formatListLine(program, 1);
    const std::string sumBefore = sumLine();
    backend.type("+wEU\re0.242\r\r");
    openConfigurationMenu(ui, context);

    EXPECT_EQ(lineBefore.substr(60, 10), "   1.50 DM");
    EXPECT_EQ(sumBefore, "Gebührensumme =          2.96 DM");
    const std::string line = formatListLine(program, 1);
    EXPECT_EQ(line.substr(60, 10), "   0.75 EU");  // 1.21 / 0.242 = 5 units at 0.15
    EXPECT_EQ(formatListLine(program, 2).substr(60, 10), "   1.46 EU");
    EXPECT_EQ(sumLine(), "Gebührensumme =          2.21 EU");
    EXPECT_NEAR(program.store.filteredSum, 0.75 + 1.46, 1e-9);
}

}  // namespace
}  // namespace rz
