#pragma once

#include <cstdio>
#include <string>

#include "engine/song/TwSection.h"
#include "engine/song/TwSong.h"
#include "engine/tablature/TwTabReader.h"

// What the tablature tests share: reading a tab from its text and writing down the events it strikes.
namespace tabtest {

// Reads the text as a tab file into the song; what TwTabReader::Read gives.
inline bool ReadText(TwTabReader& reader, TwSong& song, const std::string& text) {
    std::FILE* file = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), file);
    std::rewind(file);
    const bool complete = reader.Read(song, file);
    std::fclose(file);
    return complete;
}

// The events as "tick:string=note,string=note" separated by blanks; the closing empty event as "tick:".
inline std::string Events(const TwSection& section) {
    std::string text;
    for (const auto& frame : section.frames) {
        text += text.empty() ? "" : " ";
        text += std::to_string(frame->startTick) + ":";
        std::string notes;
        for (int s = 0; s < frame->StringCount(); ++s) {
            if (frame->String(s).note) {
                notes += (notes.empty() ? "" : ",") + std::to_string(s) + "=" +
                         std::to_string(frame->String(s).note);
            }
        }
        text += notes;
    }
    return text;
}

}  // namespace tabtest
