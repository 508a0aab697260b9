#pragma once
// The program's display of the memory-extension link: the step texts in the window the menu
// opened and the window "Port - Control".

#include "acquisition/memory_link_display.h"
#include "ui/ui.h"

namespace rz {

/// Each step's text clears the current window and stands centred on its third line.
class LinkWindow final : public LinkDisplay {
  public:
    explicit LinkWindow(Ui& ui) : ui_(ui) {}
    void showStep(std::string_view text) override;
    void showEscapeHint() override;
    void askForConfigurationPort() override;

  private:
    Ui& ui_;
};

}  // namespace rz
