#pragma once
// What one wait of the main loop yields: a command for the dispatch, or none (keep polling).

namespace rz {

enum class MainCommand {
    QuitMenu,
    PrintMenu,
    EgsMenu,
    SplitMenu,
    FilterMenu,
    ConfigMenu,
    LineUp,
    LineDown,
    PageUp,
    PageDown,
    FirstPage,
    LastPage,
    Redraw,
    ExtrasMenu,
    MemoryInformation,
    ContextHelp,
    ProgramInformation,
    InterfaceInformation,
    RepeatLastMessage,
    None,
};

}  // namespace rz
