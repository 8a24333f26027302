#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/FilePath.h"
#include "engine/guitars/TwGuitarDef.h"
#include "engine/song/EventInfo.h"
#include "engine/song/TwFrame.h"
#include "engine/song/TwSong.h"

class LogFile;

// One event of the schedule: when it is due, in ms from the song's tick 0.
struct ScheduleEntry {
    TwFrame* frame = nullptr;   // the song's frame (borrowed)
    int32_t baseStart = 0;      // at tempo factor 1.0
    int32_t adjustedStart = 0;  // base start x tempo factor, truncated
    int32_t beat = 0;           // beat within the bar, from 0
};

// One entry of the timing trace. Records without the line-break flag continue the line of the one before.
struct TimingRecord {
    const char* label = "";  // one of the constant texts of timinglabel, or the caller's own constant text
    int32_t value1 = 0;
    int32_t value2 = 0;
    int32_t value3 = 0;
    uint8_t lineBreak = 0;
};

// The labels of the timing trace, as they appear in the timing log.
namespace timinglabel {
extern const char* const Init;               // "init songStart, offset song start, tempo"
extern const char* const InitEvent;          // "init event #, base start, adjusted start"
extern const char* const NextTick;           // "next tick event #, currtime, eta"
extern const char* const NewSongStart;       // "new song start"
extern const char* const TempoAdjustment;    // "tempo adjustment, resumeTime"
extern const char* const AdjustingEvent;     // "adjusting event #, baseStart, adjustedStart)"
extern const char* const TempoNewSongStart;  // "tempo adjustment new song start"
extern const char* const FiredEvent;         // " >>> event #, at time #, +/-" (added by the scheduler)
}  // namespace timinglabel

// The player's model and timing core: owns the song, turns it into a numbered list of events with a
// schedule in milliseconds, and keeps what playing needs (range, switches, song clock, tempo). Used on the
// user-interface thread only; every "now" is the caller's millisecond clock.
//
// Times called "steps" are ticks divided by the step size; event numbers run from 0 to EventCount() - 1.
class TwEngine {
public:
    // The event tables hold at most this many events; a longer song ends there.
    static constexpr size_t kMaxEvents = 1000000;
    // The timing trace keeps at most this many records, dropping the oldest.
    static constexpr size_t kMaxTimingRecords = 1000000;

    TwEngine(const std::string& songsFolder, const std::string& songMask, const std::string& defsFolder,
             const std::string& defsMask, const std::string& pictureFolder, const std::string& sixthMask);
    ~TwEngine();
    TwEngine(const TwEngine&) = delete;
    TwEngine& operator=(const TwEngine&) = delete;

    // Loading

    // Reads a song file, or a tablature file when the name says so, and builds its schedule: 0; 11 when the
    // file is not accepted; 2 or 13 from the song reader; or the system's error when it cannot be opened.
    // A failed load leaves the engine empty (no events, song length 0, range 0 to 0).
    long LoadSong(const FilePath& file);
    // How many blocks of tablature the last load left out because they could not be read; 0 after a song
    // file or a failed load.
    int SkippedTabBlocks() const { return skippedTabBlocks_; }
    // Fills the list with the guitar definitions of the definitions folder, in name order; broken files are
    // skipped. 0; 2 when no definition loaded; 8 out of memory. On failure the list is left empty.
    long LoadGuitarDefs(std::vector<std::unique_ptr<GuitarDefEntry>>& defs);
    // Appends the regular files of the record's folder whose names match its name (a mask such as "*.xml",
    // letter case ignored), in name order. Always 0; a folder that cannot be listed adds nothing.
    long ScanFolder(const FilePath& folderAndMask, std::vector<FilePath>& files);
    int32_t GetSongVersion() const;

    // Switches

    void SetLoop(bool on);
    bool IsLooping() const;
    void SetSkipRests(bool on);
    bool GetSkipRests() const;

    // Range and lookups (times in steps, events from 0)

    // A first event at or beyond the count becomes the last event; a last event of 0 becomes 1, one beyond
    // the count the count.
    void SetRange(int32_t firstEvent, int32_t lastEvent);
    // The range as event numbers; its end reads back as the event count when it runs to the song's end.
    void GetRange(int32_t* first, int32_t* last) const;
    void GetRangeEx(int32_t* first, int32_t* last, bool sounding) const;
    int32_t EventCount() const;
    // The event's time; the song length for an event beyond the last.
    uint32_t EventTime(int32_t event) const;
    // With sounding: the time of the first event with a note whose sounding number is at least the number.
    uint32_t EventTimeEx(int32_t number, bool sounding) const;
    // The event whose span holds the time; the event count at or beyond the song's end.
    int32_t EventAtTime(uint32_t time) const;
    int32_t EventAtTimeEx(uint32_t time, bool sounding) const;
    // The event after the one at the time, at most the last event.
    int32_t NextEventAtTime(uint32_t time) const;
    int32_t FindEventIndex(uint32_t time) const;
    // Appends every song frame starting at or after fromTime and, when toTime is not 0, not after toTime.
    void CollectFrames(std::vector<TwFrame*>& frames, uint32_t fromTime, uint32_t toTime) const;
    // 16 steps to a bar and 4 to a beat.
    int32_t BarCount() const;
    int32_t BeatsInBar(int32_t bar) const;

    // Playing state

    // Sets the playing flag and the playing position (in steps; -1 for the start of the range) and finds the
    // next song frame from there. Returns 0.
    long StartAt(int64_t position);
    // Clears the playing flag and the event record's frames; with rewind also the next scheduled event.
    // Returns the next frame's start in steps.
    uint32_t Stop(bool rewind);
    void FindNextFrame(uint32_t tick);
    void SetStepsPerMinute(int32_t value);
    double GetStepLength() const;

    // Schedule and song clock

    void BuildSchedule();
    // Starts playing the range from its first event, which becomes due at now + adjusted start of event 0.
    void InitSchedule(int32_t now);
    // The next due event and the ms until it is due; nullptr when playing has ended (delay left alone).
    EventInfo* NextEvent(int32_t now, int32_t& delay);
    // Goes on playing from the next scheduled event, due at now; gives the new song start.
    int32_t Resume(int32_t now);
    // factor 1.0 plays at the song's tempo, larger factors slower.
    void SetTempoFactor(double factor, int32_t now);
    // Shows the event `shownOffset` from the next scheduled one and moves that by `nextOffset`;
    // nullptr without a schedule.
    EventInfo* Step(int32_t shownOffset, int32_t nextOffset);
    // Makes the event (clamped into the range) the next scheduled one and gives it.
    int32_t Seek(int32_t event);
    int32_t GetCurrentEvent() const;
    // The event `count` events from `from` within the range, wrapping at both ends.
    int32_t OffsetEvent(int32_t from, int32_t count, bool skipRests) const;
    // Copies the event (and the one after it) into the engine's frames, in steps, and fills the event record.
    const ScheduleEntry* LoadEvent(int32_t index);

    // Timing trace

    void AddTimingEntry(const TimingRecord& record);
    // Writes the trace as text: false when the file cannot be created or written.
    bool WriteTimingLog(const std::string& path) const;
    const std::deque<TimingRecord>& TimingTrace() const { return trace_; }

    // Read-only state

    uint32_t SongLength() const { return songLength_; }  // steps once a schedule is built
    uint32_t SmallestGap() const { return smallestGap_; }
    uint32_t StepSize() const { return stepSize_; }
    int32_t StepsPerMinute() const { return stepsPerMinute_; }
    uint32_t PlayingPosition() const { return playingPosition_; }  // ticks
    int32_t NextScheduledIndex() const { return nextScheduled_; }
    int32_t SoundingNumber(int32_t event) const;
    uint32_t EventGap(int32_t event) const;  // ticks
    uint32_t EventStartTick(int32_t event) const;
    const std::string& SongsFolder() const { return songsFolder_; }

    // Fields the application reads and writes directly

    TwFrame currentFrame;  // the event shown, in steps
    TwFrame nextFrame;     // the event after it, in steps
    TwSong song;
    double stepLength = 0.0;  // ms per step
    uint8_t playing = 0;
    uint8_t stepMode = 0;
    EventInfo eventInfo;
    std::vector<ScheduleEntry> schedule;  // one entry per event
    int32_t songStart = 0;                // the clock time at which tick 0 would have been due
    double tempoFactor = 1.0;
    LogFile* log = nullptr;  // borrowed; set by the application before a song is loaded

private:
    void ClearEvents();
    // The range as event numbers that exist: its end is at most the last event.
    void RangeEvents(int32_t& first, int32_t& last) const;
    uint32_t StepTime(int32_t event) const;
    void Trace(const char* label, int64_t value1, int64_t value2, int64_t value3);

    std::string songsFolder_;
    std::string songMask_;
    std::string defsFolder_;
    std::string defsMask_;
    std::string pictureFolder_;
    std::string sixthMask_;

    uint32_t songLength_ = 0;
    int skippedTabBlocks_ = 0;
    uint32_t smallestGap_ = 0;
    uint32_t stepSize_ = 1;
    uint32_t rangeFirst_ = 0;
    uint32_t rangeLast_ = 0;
    uint8_t loop_ = 0;
    uint8_t skipRests_ = 0;
    uint32_t playingPosition_ = 0;
    int32_t stepsPerMinute_ = 0;
    TwFrame* nextSongFrame_ = nullptr;
    uint32_t nextFrameTick_ = 0;

    std::vector<uint32_t> gaps_;  // ticks to the next event
    std::vector<uint32_t> startTicks_;
    std::vector<TwFrame*> frames_;
    std::vector<int32_t> soundingNumbers_;
    uint32_t stepsPerBucket_ = 1;

    int32_t nextScheduled_ = 0;
    int32_t lastLateness_ = 0;
    // The event NextEvent handed out last and the clock time it is due at; -1 when none since the schedule
    // was set up or the position moved.
    int32_t handedOut_ = -1;
    int64_t handedOutDue_ = 0;
    std::deque<TimingRecord> trace_;
};
