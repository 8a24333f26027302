/*
 * Turns a loaded song into a flat list of events and hands them out against a millisecond clock.
 * LoadSong reads the file, then BuildSchedule fills parallel lists in which one index means the
 * same event. Three units are in use: ticks in the song, steps of stepSize_ ticks for ranges and
 * lookups, and milliseconds in the schedule. A caller sets the clock with InitSchedule or Resume
 * and then calls NextEvent again and again; songStart plus an entry's adjusted start is the time
 * that event is due. Stepping and seeking move the same cursor, nextScheduled_.
 */
#include "TwEngine.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <new>

#include "engine/base/PlayerFolders.h"
#include "engine/base/TwErrors.h"
#include "engine/guitars/TwXMLParser.h"
#include "engine/song/SongFrameCursor.h"
#include "engine/tablature/TwTabReader.h"

namespace timinglabel {
const char* const Init = "init songStart, offset song start, tempo";
const char* const InitEvent = "init event #, base start, adjusted start";
const char* const NextTick = "next tick event #, currtime, eta";
const char* const NewSongStart = "new song start";
const char* const TempoAdjustment = "tempo adjustment, resumeTime";
const char* const AdjustingEvent = "adjusting event #, baseStart, adjustedStart)";
const char* const TempoNewSongStart = "tempo adjustment new song start";
const char* const FiredEvent = " >>> event #, at time #, +/-";
}  // namespace timinglabel

namespace {

// Clock values, starts and delays are 32-bit; sums of them are worked out in 64 bits and held at the ends.
int32_t Clamp32(int64_t value) {
    // Without the clamp a sum past the 32-bit range would wrap, turning a far future time into a
    // past one.
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int32_t Truncate32(double value) {
    // NaN passes through a clamp unchanged, and converting it to an integer is undefined, so it is
    // caught first.
    if (std::isnan(value)) {
        return 0;
    }
    return static_cast<int32_t>(std::clamp(std::trunc(value), double{std::numeric_limits<int32_t>::min()},
                                           double{std::numeric_limits<int32_t>::max()}));
}

uint32_t ClampU32(uint64_t value) {
    return static_cast<uint32_t>(std::min<uint64_t>(value, UINT32_MAX));
}

// A song file may hold 0 ticks per beat or 0 beats per minute; such a value counts as 1.
uint32_t AtLeastOne(uint32_t value) {
    return value == 0 ? 1 : value;
}

// The low half of a meter is its beat unit; 0 and unusual units count as quarters.
uint32_t BeatUnit(uint32_t meter) {
    // A meter of 0x00060008 gives 8; a low half of 0, or of 48 and more, gives 4. The result is
    // used as a divisor and so must not be 0.
    const uint32_t unit = meter & 0xFFFFu;
    return unit == 0 || unit >= 48 ? 4 : unit;
}

}  // namespace

TwEngine::TwEngine(const std::string& songsFolder, const std::string& songMask, const std::string& defsFolder,
                   const std::string& defsMask, const std::string& pictureFolder,
                   const std::string& sixthMask)
    : currentFrame(nullptr),
      nextFrame(nullptr),
      song(TwFrame::kMaxStrings),
      songsFolder_(songsFolder),
      songMask_(songMask),
      defsFolder_(defsFolder),
      defsMask_(defsMask),
      pictureFolder_(pictureFolder),
      sixthMask_(sixthMask) {}

TwEngine::~TwEngine() = default;

// Loading

void TwEngine::ClearEvents() {
    // The lists are emptied together because one index is used across them all.
    gaps_.clear();
    startTicks_.clear();
    frames_.clear();
    soundingNumbers_.clear();
    schedule.clear();
}

// Loads a song in place of the current one. The old schedule and frame pointers go before
// song.Clear, since they refer to frames the song owns. On failure the engine is left with an
// empty song and zero lengths, and the reader's error is returned. The loop and skip-rests
// switches keep their settings.
long TwEngine::LoadSong(const FilePath& file) {
    ClearEvents();
    const std::string path = file.Joined();
    // The engine's own frames and the event record still point into the song that goes now.
    const TwFrame blank(nullptr);
    currentFrame.Assign(blank);
    nextFrame.Assign(blank);
    eventInfo.currentFrame = nullptr;
    eventInfo.nextFrame = nullptr;
    eventInfo.valid = 0;
    nextSongFrame_ = nullptr;
    song.Clear();
    nextFrameTick_ = 0;
    nextScheduled_ = 0;
    handedOut_ = -1;

    skippedTabBlocks_ = 0;
    long result;
    if (TwTabReader::IsTablaturePath(path)) {
        TwTabReader reader;
        result = reader.ReadFile(song, path);
        // Skipped blocks are reported only for a tablature that loaded; any other outcome leaves
        // the count at 0.
        skippedTabBlocks_ = result == twerr::Success ? reader.SkippedBlocks() : 0;
    } else {
        song.SetLogger(log);
        result = song.Load(path);
    }

    // This reset has to come before BuildSchedule, which multiplies the start times by
    // tempoFactor.
    tempoFactor = 1.0;
    stepSize_ = 1;
    stepsPerBucket_ = 1;
    rangeFirst_ = 0;
    rangeLast_ = 0;
    if (result != twerr::Success) {
        song.Clear();
        songLength_ = 0;
        smallestGap_ = 0;
        eventInfo.songLength = 0;
        return result;
    }
    BuildSchedule();
    return result;
}

// Appends the matching regular files of a folder in sorted order, without clearing the list first.
// A folder that cannot be opened counts as one with no matches, so callers must look at the list
// and not just the result.
long TwEngine::ScanFolder(const FilePath& folderAndMask, std::vector<FilePath>& files) {
    const std::string& folder = folderAndMask.folder;
    const std::string path = folder.empty() ? std::string(".") : folder;
    const int dirFd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) {
        return twerr::Success;
    }
    // Once fdopendir succeeds the directory stream owns the descriptor and closedir closes it;
    // only the failure path closes it by hand.
    DIR* dir = fdopendir(dirFd);
    if (!dir) {
        close(dirFd);
        return twerr::Success;
    }
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir)) {
        struct stat info {};
        // Case is ignored, and a name with a leading dot matches only if the mask spells out the
        // dot. The file check follows symbolic links, so a link to a regular file is accepted.
        if (fnmatch(folderAndMask.name.c_str(), entry->d_name, FNM_PERIOD | FNM_CASEFOLD) == 0 &&
            fstatat(dirFd, entry->d_name, &info, 0) == 0 && S_ISREG(info.st_mode)) {
            names.emplace_back(entry->d_name);
        }
    }
    closedir(dir);
    // readdir gives no fixed order; sorting makes the result repeatable. The order is by byte, so
    // "B" comes before "a".
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        FilePath found;
        found.Set(folder, name);
        files.push_back(found);
    }
    return twerr::Success;
}

// Parses the definition files found and keeps those that load; a file that fails is passed over
// without an error. FileNotFound means either that no file matched or that none could be parsed.
long TwEngine::LoadGuitarDefs(std::vector<std::unique_ptr<GuitarDefEntry>>& defs) {
    defs.clear();
    try {
        FilePath folderAndMask;
        folderAndMask.Set(defsFolder_, defsMask_);
        std::vector<FilePath> files;
        const long scanned = ScanFolder(folderAndMask, files);
        if (scanned != twerr::Success) {
            return scanned;
        }
        if (files.empty()) {
            return twerr::FileNotFound;
        }
        TwXMLParser parser(pictureFolder_);
        for (const FilePath& file : files) {
            auto entry = std::make_unique<GuitarDefEntry>();
            entry->path = file;
            if (parser.Load(entry->path, entry->def) == twerr::Success) {
                defs.push_back(std::move(entry));
            }
        }
    } catch (const std::bad_alloc&) {
        // A list filled halfway is dropped, so the caller does not take it for the full set.
        defs.clear();
        return twerr::NotEnoughMemory;
    }
    return defs.empty() ? twerr::FileNotFound : twerr::Success;
}

int32_t TwEngine::GetSongVersion() const {
    return song.songVersion;
}

// Switches

void TwEngine::SetLoop(bool on) {
    loop_ = on ? 1 : 0;
}

bool TwEngine::IsLooping() const {
    return loop_ != 0;
}

void TwEngine::SetSkipRests(bool on) {
    skipRests_ = on ? 1 : 0;
}

bool TwEngine::GetSkipRests() const {
    return skipRests_ != 0;
}

// Range and lookups

int32_t TwEngine::EventCount() const {
    return static_cast<int32_t>(frames_.size());
}

uint32_t TwEngine::StepTime(int32_t event) const {
    // Converts ticks to whole steps, rounding down: tick 250 with 60 ticks per step gives 4. The
    // event must be a valid index, since nothing is checked here.
    return startTicks_[static_cast<size_t>(event)] / stepSize_;
}

// Limits the two events and stores them as step times, not as event numbers. The last event may
// equal the count, which stands for the song's end. With 10 events, SetRange(12, 0) first becomes
// 9 and 1, and the smaller value then makes both ends event 1.
void TwEngine::SetRange(int32_t firstEvent, int32_t lastEvent) {
    const int32_t count = EventCount();
    if (firstEvent >= count) {
        firstEvent = count - 1;
    }
    if (lastEvent <= 0) {
        lastEvent = 1;
    }
    if (lastEvent > count) {
        lastEvent = count;
    }
    rangeFirst_ = EventTime(std::min(firstEvent, lastEvent));
    rangeLast_ = EventTime(lastEvent);
}

void TwEngine::GetRange(int32_t* first, int32_t* last) const {
    GetRangeEx(first, last, false);
}

void TwEngine::GetRangeEx(int32_t* first, int32_t* last, bool sounding) const {
    if (first) {
        *first = EventAtTimeEx(rangeFirst_, sounding);
    }
    if (last) {
        *last = EventAtTimeEx(rangeLast_, sounding);
    }
}

// Gives the range as indexes that can be played: an end at the song's length maps to the event
// count and is lowered to the last event. An empty song gives 0 and 0.
void TwEngine::RangeEvents(int32_t& first, int32_t& last) const {
    const int32_t lastEvent = std::max(EventCount() - 1, 0);
    first = std::min(EventAtTime(rangeFirst_), lastEvent);
    last = std::min(EventAtTime(rangeLast_), lastEvent);
}

// Start of an event in steps. Indexes past the end give the song's length and negative ones count
// as 0, so callers may pass unchecked numbers.
uint32_t TwEngine::EventTime(int32_t event) const {
    if (frames_.empty() || event >= EventCount()) {
        return songLength_;
    }
    return StepTime(std::max(event, 0));
}

uint32_t TwEngine::EventTimeEx(int32_t number, bool sounding) const {
    if (!sounding) {
        return EventTime(number);
    }
    // The numbers do not decrease along the list, so a binary search works. An event without an
    // active string carries the number of the one before it, so the walk goes on to an event that
    // really sounds: numbers 0, 1, 1, 2 may belong to silent, note, silent, note, and asking for 0
    // then gives the time of the second event.
    auto it = std::lower_bound(soundingNumbers_.begin(), soundingNumbers_.end(), number);
    for (; it != soundingNumbers_.end(); ++it) {
        const auto event = static_cast<int32_t>(it - soundingNumbers_.begin());
        if (frames_[static_cast<size_t>(event)]->HasActiveString()) {
            return StepTime(event);
        }
    }
    return songLength_;
}

// Finds the event that covers a step time. The average event length gives a first guess, and the
// two loops correct it backward and then forward. With 16 steps and 4 events the bucket is 4, so
// time 9 starts at index 2. Times at or past the end give the event count, an index that must not
// be used on the lists.
int32_t TwEngine::FindEventIndex(uint32_t time) const {
    const int32_t count = EventCount();
    if (count == 0) {
        return 0;
    }
    if (time >= songLength_) {
        return count;
    }
    int32_t i =
        static_cast<int32_t>(std::min<uint32_t>(time / stepsPerBucket_, static_cast<uint32_t>(count - 1)));
    while (i > 0 && time < StepTime(i)) {
        --i;
    }
    // An event ends at its start plus its gap, added in 64 bits so it cannot wrap. When several
    // events fall in one step the later one wins: with 60 ticks per step, an event at tick 120
    // with gap 30 ends in step 2, so time 2 moves on to the next.
    while (i < count - 1 &&
           time >=
               (uint64_t{startTicks_[static_cast<size_t>(i)]} + gaps_[static_cast<size_t>(i)]) / stepSize_) {
        ++i;
    }
    return i;
}

int32_t TwEngine::EventAtTime(uint32_t time) const {
    return FindEventIndex(time);
}

int32_t TwEngine::EventAtTimeEx(uint32_t time, bool sounding) const {
    const int32_t event = FindEventIndex(time);
    if (!sounding) {
        return event;
    }
    if (event < EventCount()) {
        return soundingNumbers_[static_cast<size_t>(event)];
    }
    // Past the end the result is one more than the last sounding number, just as the plain lookup
    // gives the event count.
    return soundingNumbers_.empty() ? 0 : soundingNumbers_.back() + 1;
}

int32_t TwEngine::NextEventAtTime(uint32_t time) const {
    // Held at the last event, so there is no wrap to the start; the outer limit gives 0 for an
    // empty song.
    return std::max(std::min(FindEventIndex(time) + 1, EventCount() - 1), 0);
}

void TwEngine::CollectFrames(std::vector<TwFrame*>& frames, uint32_t fromTime, uint32_t toTime) const {
    // The limits come in steps and are compared in ticks, widened so a late time cannot wrap. The
    // end is inclusive, an end of 0 means no limit, and the frames are added to what the list
    // already holds.
    const uint64_t toTick = uint64_t{toTime} * stepSize_;
    SongFrameCursor cursor(song);
    for (TwFrame* frame = cursor.FirstAtOrAfter(uint64_t{fromTime} * stepSize_);
         frame && (toTime == 0 || frame->startTick <= toTick);
         frame = cursor.FirstAtOrAfter(uint64_t{frame->startTick} + 1)) {
        frames.push_back(frame);
    }
}

int32_t TwEngine::BarCount() const {
    // A bar counts as 16 steps whatever the meter, and a started bar counts in full: 33 steps make
    // 3 bars.
    return static_cast<int32_t>((uint64_t{songLength_} + 15) / 16);
}

int32_t TwEngine::BeatsInBar(int32_t bar) const {
    const int32_t bars = BarCount();
    if (bar < 0 || bar >= bars || songLength_ == 0) {
        return 0;
    }
    if (bar < bars - 1) {
        return 4;
    }
    // A beat is 4 steps, and the last bar may be short. With 33 steps, 32 / 4 is 8, 8 % 4 is 0,
    // and the bar has 1 beat.
    return static_cast<int32_t>(((songLength_ - 1) / 4) % 4) + 1;
}

// Playing state

long TwEngine::StartAt(int64_t position) {
    playing = 1;
    // A negative position means the start of the range. Positions are steps, while the frame
    // search below needs ticks.
    if (position < 0) {
        position = rangeFirst_;
    }
    playingPosition_ = ClampU32(static_cast<uint64_t>(position) * stepSize_);
    eventInfo.position = Clamp32(position);
    FindNextFrame(playingPosition_);
    return twerr::Success;
}

// Ends playing and returns the position in steps. Without a rewind nextScheduled_ stays where it
// is, so Resume can carry on from there; with one the result is 0.
uint32_t TwEngine::Stop(bool rewind) {
    playing = 0;
    eventInfo.currentFrame = nullptr;
    eventInfo.nextFrame = nullptr;
    eventInfo.valid = 0;
    if (rewind) {
        nextScheduled_ = 0;
        handedOut_ = -1;
        nextFrameTick_ = 0;
    }
    return nextFrameTick_ / stepSize_;
}

void TwEngine::FindNextFrame(uint32_t tick) {
    nextSongFrame_ = song.FindFrame(tick);
    // Past the last frame the tick goes back to 0, the start of the song.
    nextFrameTick_ = nextSongFrame_ ? nextSongFrame_->startTick : 0;
}

void TwEngine::SetStepsPerMinute(int32_t value) {
    stepsPerMinute_ = value;
}

double TwEngine::GetStepLength() const {
    return stepLength;
}

// Schedule and song clock

void TwEngine::BuildSchedule() {
    // Walks the song once to list its events, picks the step size from the tightest spacing, then
    // converts the lengths to steps and the starts to milliseconds. songLength_ is in ticks until
    // the rounding near the end and in steps from there on, so the order of these parts matters.
    ClearEvents();
    songLength_ = song.GetLength();
    smallestGap_ = songLength_;
    eventInfo.songLength = Clamp32(songLength_);

    SongFrameCursor cursor(song);
    TwFrame* frame = cursor.FirstAtOrAfter(0);
    if (!frame) {
        return;
    }
    int32_t sounding = 0;
    // Adds one event to the four parallel lists at once. The first event gets sounding number 0
    // whether it sounds or not; later ones raise the number only if a string is active.
    auto append = [&](TwFrame* event, uint32_t gap) {
        if (event->HasActiveString() && !soundingNumbers_.empty()) {
            ++sounding;
        }
        frames_.push_back(event);
        startTicks_.push_back(event->startTick);
        soundingNumbers_.push_back(sounding);
        gaps_.push_back(gap);
    };
    for (;;) {
        TwFrame* next =
            frame->startTick == UINT32_MAX ? nullptr : cursor.FirstAtOrAfter(uint64_t{frame->startTick} + 1);
        // Each event waits for its follower because its gap is the distance to it. The last one is
        // added after the loop, hence the + 1 that keeps the total within kMaxEvents.
        if (!next || frames_.size() + 1 >= kMaxEvents) {
            break;
        }
        const uint32_t gap = next->startTick - frame->startTick;
        append(frame, gap);
        // Gaps of a single tick do not count towards the smallest, so they cannot force a tiny
        // step size.
        if (gap < smallestGap_ && gap > 1) {
            smallestGap_ = gap;
        }
        frame = next;
    }
    // The last event lasts to the song's end; one without any duration gets the average gap, so it still has
    // a span of its own.
    if (songLength_ <= frame->startTick) {
        // With a length of 960 ticks and 4 gaps the last event gets 240 ticks; a lone event gets
        // 4.
        const size_t gapCount = frames_.size();
        const uint32_t growth =
            gapCount > 0 && songLength_ / gapCount > 0 ? static_cast<uint32_t>(songLength_ / gapCount) : 4;
        songLength_ = ClampU32(uint64_t{frame->startTick} + growth);
    }
    append(frame, songLength_ - frame->startTick);

    const uint32_t ticksPerBeat = AtLeastOne(song.ticksPerBeat);
    const uint32_t beatsPerMinute = AtLeastOne(song.beatsPerMinute);
    // The step is a quarter of the smallest gap, or an eighth when that gap is long for the tempo.
    // With 480 ticks per beat, 120 beats per minute and a smallest gap of 240, j is 57600; 48 is
    // below 180, so k becomes 120 and the step is 30 ticks.
    const uint64_t j = uint64_t{ticksPerBeat} * beatsPerMinute;
    uint64_t k = smallestGap_;
    if (j / 1200 < 3 * k / 4) {
        k /= 2;
    }
    uint64_t stepSize = k == 0 ? 1 : k;
    // Limits how fine the steps get at close spacing. With j at 57600 and a gap of 2 the quotient
    // is 28800, so the size is raised to 19 and the step becomes 4 ticks.
    if (j / stepSize > 3000) {
        stepSize = j / 3000;
    }
    stepSize_ = std::max<uint32_t>(ClampU32(stepSize / 4), 1);

    // The first section's meter sets the step length for the whole song, so the song needs at
    // least one section here. With 30 ticks per step, j at 57600 and beat unit 4, the result is
    // 125 / 4, cut to 31 ms.
    const uint32_t beatUnit = BeatUnit(song.sections.front()->meter);
    const uint64_t wholeMs = uint64_t{stepSize_} * 240000 / j / beatUnit;
    // Fine tick rates and short beat units make the whole milliseconds 0, which no note length survives.
    stepLength = wholeMs > 0 ? static_cast<double>(wholeMs)
                             : static_cast<double>(stepSize_) * 240000.0 / static_cast<double>(j) / beatUnit;

    // Rounded up, so that a last event shorter than a step still starts before the song's end.
    songLength_ = static_cast<uint32_t>((uint64_t{songLength_} + stepSize_ - 1) / stepSize_);
    eventInfo.songLength = Clamp32(songLength_);
    // FindEventIndex divides by this average, so it is kept at 1 or more.
    stepsPerBucket_ = std::max<uint32_t>(songLength_ / static_cast<uint32_t>(frames_.size()), 1);

    schedule.reserve(frames_.size());
    int32_t bar = 0;
    uint32_t barStart = 0;
    for (size_t i = 0; i < frames_.size(); ++i) {
        TwFrame* event = frames_[i];
        // The first event seen with a new bar number marks the bar's start, and beats are counted
        // from its tick. With 480 ticks per beat and a bar start at 1920, an event at 2880 is on
        // beat 2, counting from 0.
        if (event->barNumber != bar) {
            bar = event->barNumber;
            barStart = event->startTick;
        }
        ScheduleEntry entry;
        entry.frame = event;
        // Tick 960 at 480 ticks per beat and 120 beats per minute is 1000 ms. The adjusted start
        // is this times the tempo factor, so a factor above 1 plays slower.
        entry.baseStart = Truncate32(event->startTick * 60000.0 / ticksPerBeat / beatsPerMinute);
        entry.adjustedStart = Truncate32(entry.baseStart * tempoFactor);
        entry.beat = static_cast<int32_t>((event->startTick - barStart) / ticksPerBeat);
        schedule.push_back(entry);
    }
    rangeFirst_ = 0;
    rangeLast_ = songLength_;
}

// Starts the clock at the first event of the range and begins a new timing trace, dropping the old
// one.
void TwEngine::InitSchedule(int32_t now) {
    playing = 1;
    int32_t first = 0;
    int32_t last = 0;
    RangeEvents(first, last);
    nextScheduled_ = first;
    handedOut_ = -1;
    lastLateness_ = 0;
    int64_t start = now;
    if (first > 0 && static_cast<size_t>(first) < schedule.size()) {
        // The clock is moved back by the part of the song that is left out. With now at 10000, a
        // first song event at 0 and the range starting at 4000 ms, songStart is 6000 and the
        // range's first event is due at 10000.
        start += int64_t{schedule.front().adjustedStart} - schedule[static_cast<size_t>(first)].adjustedStart;
    }
    songStart = Clamp32(start);
    trace_.clear();
    Trace(timinglabel::Init, now, songStart, Truncate32(tempoFactor));
    for (size_t i = 0; i < schedule.size(); ++i) {
        Trace(timinglabel::InitEvent, static_cast<int64_t>(i), schedule[i].baseStart,
              schedule[i].adjustedStart);
    }
}

// Sets the clock so that the next event is due at the given time, which may lie in the future. A
// cursor past the end uses the first event's start for this but is not itself moved. With
// handedOut_ at -1, a later tempo change does not space the next event from one played before the
// break.
int32_t TwEngine::Resume(int32_t now) {
    if (schedule.empty()) {
        return now;
    }
    playing = 1;
    handedOut_ = -1;
    const size_t index = static_cast<size_t>(nextScheduled_) < schedule.size() ? nextScheduled_ : 0;
    songStart = Clamp32(int64_t{now} - schedule[index].adjustedStart);
    return songStart;
}

// Hands out the next event and the milliseconds until it is due. Rests are skipped first, then the
// end of the range is checked, because skipping can run past it. Null means playing has ended. The
// returned record belongs to the engine and is filled again by the next call.
EventInfo* TwEngine::NextEvent(int32_t now, int32_t& delay) {
    const auto count = static_cast<int32_t>(schedule.size());
    if (count == 0) {
        playing = 0;
        return nullptr;
    }
    int32_t first = 0;
    int32_t last = 0;
    RangeEvents(first, last);
    auto isRest = [&](int32_t index) {
        return index < count && index <= last && frames_[static_cast<size_t>(index)]->rest != 0;
    };
    if (skipRests_ && isRest(nextScheduled_)) {
        while (isRest(nextScheduled_)) {
            ++nextScheduled_;
        }
        // After skipped rests the clock is set anew, so the next note comes one second from now
        // instead of at its old time.
        Resume(Clamp32(int64_t{now} + 1000));
    }
    if (nextScheduled_ >= count || nextScheduled_ > last) {
        if (!loop_) {
            playing = 0;
            return nullptr;
        }
        // A loop restarts at the range's first event after a pause of one second; InitSchedule
        // also moves the cursor back there.
        InitSchedule(Clamp32(int64_t{now} + 1000));
    }
    const int32_t index = nextScheduled_++;
    const ScheduleEntry& entry = *LoadEvent(index);
    // A negative delay means the event is late. With songStart 6000, an adjusted start of 4500 and
    // now at 10400, the delay is 100.
    delay = Clamp32(int64_t{songStart} + entry.adjustedStart - now);
    Trace(timinglabel::NextTick, nextScheduled_, now, delay);
    // A single delay of up to 200 ms is let through so the song can catch up. More than that, or
    // more than 100 ms twice in a row, moves the clock so this event is due now: -150 passes, but
    // a following -120 resets it.
    if ((lastLateness_ < -100 && delay < -100) || delay < -200) {
        songStart = Clamp32(int64_t{now} - entry.adjustedStart);
        delay = 0;
        lastLateness_ = 0;
        Trace(timinglabel::NewSongStart, songStart, 0, 0);
    } else {
        lastLateness_ = delay;
    }
    handedOut_ = index;
    // Kept for SetTempoFactor, which measures the next event's distance from this time.
    handedOutDue_ = int64_t{now} + delay;
    nextFrameTick_ = startTicks_[static_cast<size_t>(nextScheduled_ < count ? nextScheduled_ : 0)];
    eventInfo.stepMode = stepMode;
    return &eventInfo;
}

// Changes the tempo while keeping the place in the song. Adjusted starts are worked out from
// baseStart and not from their old values, so rounding does not build up over repeated changes.
// The trace shows the factor in thousandths: 1.25 appears as 1250.
void TwEngine::SetTempoFactor(double factor, int32_t now) {
    Trace(timinglabel::TempoAdjustment, Truncate32(factor * 1000), now, 0);
    tempoFactor = factor;
    for (size_t i = 0; i < schedule.size(); ++i) {
        ScheduleEntry& entry = schedule[i];
        Trace(timinglabel::AdjustingEvent, static_cast<int64_t>(i), entry.baseStart, entry.adjustedStart);
        entry.adjustedStart = Truncate32(entry.baseStart * factor);
    }
    if (playing && nextScheduled_ > 0 && static_cast<size_t>(nextScheduled_) < schedule.size()) {
        const int32_t next = schedule[static_cast<size_t>(nextScheduled_)].adjustedStart;
        int64_t due = now;
        // The event handed out last still sounds when it was due: the next one follows it at the new
        // tempo's distance, not sooner, so slowing down never rushes a note and speeding up never brings
        // the next note ahead of the one waiting.
        if (handedOut_ == nextScheduled_ - 1) {
            const int32_t handed = schedule[static_cast<size_t>(handedOut_)].adjustedStart;
            due = std::max(due, handedOutDue_ + std::max(int64_t{next} - handed, int64_t{0}));
        }
        // Suppose the last event started at 1000 and was due at 5000, the next starts at 1500, and
        // the factor goes from 1 to 2. The starts become 2000 and 3000, the next event is due at
        // 6000, and songStart is 3000.
        songStart = Clamp32(due - next);
    } else {
        songStart = now;
    }
    Trace(timinglabel::TempoNewSongStart, songStart, 0, 0);
}

EventInfo* TwEngine::Step(int32_t shownOffset, int32_t nextOffset) {
    if (schedule.empty()) {
        return nullptr;
    }
    // Both offsets count from the old cursor, so the event to show is worked out before the cursor
    // moves.
    const int32_t shown = OffsetEvent(nextScheduled_, shownOffset, skipRests_ != 0);
    nextScheduled_ = OffsetEvent(nextScheduled_, nextOffset, skipRests_ != 0);
    handedOut_ = -1;
    LoadEvent(shown);
    eventInfo.stepMode = stepMode;
    return &eventInfo;
}

int32_t TwEngine::Seek(int32_t event) {
    int32_t first = 0;
    int32_t last = 0;
    GetRange(&first, &last);
    // The upper limit is kept at or above the lower one, as std::clamp requires. Going through the
    // step time settles on the one event that stands for its step, and the end of the song gives
    // the event count, at which NextEvent loops or stops.
    nextScheduled_ = EventAtTime(EventTime(std::clamp(event, first, std::max(first, last))));
    handedOut_ = -1;
    return nextScheduled_;
}

int32_t TwEngine::GetCurrentEvent() const {
    if (nextScheduled_ >= EventCount()) {
        return EventCount();
    }
    // The same trip through step time as in Seek, so both name the same event when several share a
    // step.
    return EventAtTime(EventTime(nextScheduled_));
}

// Moves a number of events within the range, wrapping at both ends; a wrap uses up one move. In a
// range of 2 to 5, one move forward from 5 gives 2. A start outside the range is first brought to
// its nearer end.
int32_t TwEngine::OffsetEvent(int32_t from, int32_t count, bool skipRests) const {
    if (frames_.empty()) {
        return 0;
    }
    int32_t first = 0;
    int32_t last = 0;
    RangeEvents(first, last);
    int32_t event = std::clamp(from, first, last);
    const int32_t direction = count >= 0 ? 1 : -1;
    auto isRest = [&](int32_t index) { return frames_[static_cast<size_t>(index)]->rest != 0; };
    // The count is widened before its sign is dropped, since the smallest 32-bit value has no
    // positive counterpart.
    for (int64_t repeat = std::abs(int64_t{count}); repeat > 0; --repeat) {
        if (direction < 0 && event <= first) {
            event = last;
        } else if (direction > 0 && event >= last) {
            event = first;
        } else {
            event += direction;
        }
        if (skipRests) {
            // Skipping stops at the edge of the range instead of wrapping, so the result can still
            // be a rest and a range of nothing but rests does not loop forever.
            while (isRest(event) && event + direction >= first && event + direction <= last) {
                event += direction;
            }
        }
    }
    return event;
}

// Fills eventInfo for one event and returns its schedule entry, or null for an index outside the
// schedule, leaving the record as it was. The record points at the engine's two frames, so the
// next load changes what an earlier caller sees.
const ScheduleEntry* TwEngine::LoadEvent(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= schedule.size()) {
        return nullptr;
    }
    const ScheduleEntry& entry = schedule[static_cast<size_t>(index)];
    currentFrame.Assign(*entry.frame);
    // The schedule's frames are in ticks; the position below is read after scaling, so it comes
    // out in steps.
    currentFrame.ScaleTimes(1, stepSize_);
    eventInfo.eventIndex = index;
    eventInfo.currentFrame = &currentFrame;
    eventInfo.valid = 1;
    eventInfo.nextFrame = nullptr;
    eventInfo.position = static_cast<int32_t>(currentFrame.startTick);
    eventInfo.beat = entry.beat;
    // The last event has no follower, so nextFrame stays null; gap is written only together with
    // it and is to be read only then.
    if (static_cast<size_t>(index) + 1 < schedule.size()) {
        nextFrame.Assign(*schedule[static_cast<size_t>(index) + 1].frame);
        nextFrame.ScaleTimes(1, stepSize_);
        eventInfo.nextFrame = &nextFrame;
        eventInfo.gap = static_cast<int32_t>(nextFrame.startTick - currentFrame.startTick);
    }
    return &entry;
}

// Timing trace

void TwEngine::Trace(const char* label, int64_t value1, int64_t value2, int64_t value3) {
    TimingRecord record;
    // The record keeps the pointer, not the text, so a label must outlive the trace, as the
    // constants above do.
    record.label = label;
    record.value1 = Clamp32(value1);
    record.value2 = Clamp32(value2);
    record.value3 = Clamp32(value3);
    record.lineBreak = 1;
    AddTimingEntry(record);
}

void TwEngine::AddTimingEntry(const TimingRecord& record) {
    // The oldest record makes room for the new one, so long playing keeps the latest timings in
    // bounded memory.
    if (trace_.size() >= kMaxTimingRecords) {
        trace_.pop_front();
    }
    trace_.push_back(record);
}

bool TwEngine::WriteTimingLog(const std::string& path) const {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        return false;
    }
    bool first = true;
    for (const TimingRecord& record : trace_) {
        // The break goes in front of a record and is left out before the first, so the file does
        // not open with an empty line.
        if (!first && record.lineBreak) {
            std::fputc('\n', file);
        }
        first = false;
        std::fprintf(file, "%s: %ld, %ld, %ld", record.label ? record.label : "",
                     static_cast<long>(record.value1), static_cast<long>(record.value2),
                     static_cast<long>(record.value3));
    }
    std::fputc('\n', file);
    // The error flag is read before the file is closed, and the close is checked too, because
    // buffered text may fail to reach the disk only then.
    const bool written = !std::ferror(file);
    return std::fclose(file) == 0 && written;
}

// Read-only state

int32_t TwEngine::SoundingNumber(int32_t event) const {
    // Indexes outside the song give 0, which is also the number of the first event.
    if (event < 0 || event >= EventCount()) {
        return 0;
    }
    return soundingNumbers_[static_cast<size_t>(event)];
}

uint32_t TwEngine::EventGap(int32_t event) const {
    if (event < 0 || event >= EventCount()) {
        return 0;
    }
    // The gap is in ticks, not steps, as is the start returned by EventStartTick.
    return gaps_[static_cast<size_t>(event)];
}

uint32_t TwEngine::EventStartTick(int32_t event) const {
    if (event < 0 || event >= EventCount()) {
        return 0;
    }
    return startTicks_[static_cast<size_t>(event)];
}
