// The demo folder: what make_demo writes is what the print menu needs to be tried at once -
// a configuration that prints into RIREZOR.PRN and a bill form that uses every variable.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "charges/filter_settings.h"
#include "charges/subscriber_table.h"
#include "config/config_record.h"
#include "platform/dos_file.h"
#include "reports/form_template.h"
#include "tests/support/temp_folder.h"

namespace rz {
namespace {

const std::string MAKE_DEMO = std::string(RZ_BINARY_DIR) + "/tools/make_demo";

class MakeDemo : public ::testing::Test {
  protected:
    // Runs the tool anew for each test, into that test's own folder. A failed ASSERT here keeps
    // the test body from running.
    void SetUp() override {
        ASSERT_EQ(std::system(("'" + MAKE_DEMO + "' '" + folder.root() + "' >/dev/null").c_str()),
                  0);
    }
    TempFolder folder;
};

TEST_F(MakeDemo, TheConfigurationPrintsIntoTheFile) {
    const std::string bytes = folder.read("RIREZOR.DAT");
    // The size has to match before the copy below, which writes as many bytes as the file holds
    // into a record of fixed size.
    ASSERT_EQ(bytes.size(), static_cast<size_t>(CONFIG_RECORD_SIZE));
    ConfigRecordBytes record;
    std::copy(bytes.begin(), bytes.end(), record.begin());
    EXPECT_TRUE(configChecksumValid(record));
    EXPECT_EQ(decodeConfigRecord(record).printerPort, 3);
}

TEST_F(MakeDemo, TheBillFormUsesEveryVariableAndFillsWithoutAFault) {
    const std::vector<FoundFile> forms = findFiles(folder.path(std::string(FORM_MASK)));
    // An ASSERT, because forms[0] is used next.
    ASSERT_EQ(forms.size(), 1u);
    FormTemplate form;
    ASSERT_EQ(openFormTemplate(form, folder.path(forms[0].name)), IO_OK);

    FilterSettings filters;
    SubscriberTable subscribers;
    const FormValues values{"05.03.2025", filters,  subscribers, "DM", 3, 4.5,
                            [](int v) { return "entry " + std::to_string(v); }};
    std::vector<int> messages;
    int prompts = 0;
    // Stands in for the user: a prompt containing "Zusatzbetrag" needs a number, another one gets
    // a name.
    const FormDialog dialog{[&](std::string_view, std::string_view prompt) {
                                ++prompts;
                                return std::string(
                                    prompt.find("Zusatzbetrag") != std::string_view::npos ? "1.50"
                                                                                         : "Anna");
                            },
                            [&](MessageCode code) { messages.push_back(static_cast<int>(code)); }};
    // One job for the whole form, so what one line leaves in it is there for the next.
    BillJob job;
    std::set<std::string> variables;
    std::string line;
    while (readFormLine(form, line)) {
        for (size_t at = line.find('$'); at != std::string::npos; at = line.find('$', at + 1)) {
            // A name runs from behind the $ to the next blank. In "Nr $Tln $Start" the first $ is
            // at 3 and the blank at 7, which gives 3 characters, "Tln". Behind the second $ no
            // blank follows; the length then becomes huge and substr takes the rest, "Start".
            // Upper case makes the spelling in the form irrelevant.
            std::string name = line.substr(at + 1, line.find(' ', at) - at - 1);
            for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            variables.insert(name);
        }
        fillFormLine(line, job, values, dialog);
        EXPECT_FALSE(job.lineError) << line;
    }
    // The loop ends whenever readFormLine returns false; this makes sure that no read error was
    // the reason.
    EXPECT_EQ(form.ioResult, IO_OK);
    EXPECT_EQ(variables,
              (std::set<std::string>{"DATUM", "TLN", "START", "ENDE", "BETRAG", "*", "SUMME"}));
    EXPECT_TRUE(messages.empty());  // neither 35 (a variable without value) nor 32 nor 1
    EXPECT_GE(prompts, 2);          // a prompt field and the extra amount
}

}  // namespace
}  // namespace rz
