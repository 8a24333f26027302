#pragma once

// The application: runs the puzzle window as its main window, and the program ends when it closes.
class CPuzzleApp {
public:
    // Always false: there is nothing to run after the puzzle window.
    bool InitInstance();
};
