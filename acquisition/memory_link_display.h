#pragma once
// What the memory-extension link shows while it works: the text of each step and the prompt to
// move the cable to the configuration port. The program answers with its windows
// (acquisition/memory_link_window.h); the fuzz target shows nothing.

#include <string_view>

namespace rz {

class LinkDisplay {
  public:
    /// The text of the step now running (CP437), in place of the one before.
    virtual void showStep(std::string_view text) = 0;
    /// Under the initialisation's text: the wait for the PBX can be ended with ESC.
    virtual void showEscapeHint() = 0;
    /// Asks the user to move the cable from the printer port to the configuration port and
    /// returns once they confirm.
    virtual void askForConfigurationPort() = 0;

  protected:
    ~LinkDisplay() = default;
};

}  // namespace rz
