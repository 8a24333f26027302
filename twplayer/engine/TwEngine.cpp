#include "TwEngine.h"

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

long TwEngine::LoadSong(const FilePath&) {
    return 0;
}
long TwEngine::LoadGuitarDefs(std::vector<std::unique_ptr<GuitarDefEntry>>&) {
    return 2;
}
long TwEngine::ScanFolder(const FilePath&, std::vector<FilePath>&) {
    return 0;
}
int32_t TwEngine::GetSongVersion() const {
    return song.songVersion;
}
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
void TwEngine::SetRange(int32_t, int32_t) {}
void TwEngine::GetRange(int32_t* first, int32_t* last) const {
    GetRangeEx(first, last, false);
}
void TwEngine::GetRangeEx(int32_t* first, int32_t* last, bool) const {
    if (first)
        *first = 0;
    if (last)
        *last = 0;
}
int32_t TwEngine::EventCount() const {
    return static_cast<int32_t>(frames_.size());
}
uint32_t TwEngine::EventTime(int32_t) const {
    return 0;
}
uint32_t TwEngine::EventTimeEx(int32_t, bool) const {
    return 0;
}
int32_t TwEngine::EventAtTime(uint32_t) const {
    return 0;
}
int32_t TwEngine::EventAtTimeEx(uint32_t, bool) const {
    return 0;
}
int32_t TwEngine::NextEventAtTime(uint32_t) const {
    return 0;
}
int32_t TwEngine::FindEventIndex(uint32_t) const {
    return 0;
}
void TwEngine::CollectFrames(std::vector<TwFrame*>&, uint32_t, uint32_t) const {}
int32_t TwEngine::BarCount() const {
    return 0;
}
int32_t TwEngine::BeatsInBar(int32_t) const {
    return 0;
}
long TwEngine::StartAt(int64_t) {
    return 0;
}
uint32_t TwEngine::Stop(bool) {
    return 0;
}
void TwEngine::FindNextFrame(uint32_t) {}
void TwEngine::SetStepsPerMinute(int32_t value) {
    stepsPerMinute_ = value;
}
double TwEngine::GetStepLength() const {
    return stepLength;
}
void TwEngine::BuildSchedule() {}
void TwEngine::InitSchedule(int32_t) {}
EventInfo* TwEngine::NextEvent(int32_t, int32_t&) {
    return nullptr;
}
int32_t TwEngine::Resume(int32_t now) {
    return now;
}
void TwEngine::SetTempoFactor(double factor, int32_t) {
    tempoFactor = factor;
}
EventInfo* TwEngine::Step(int32_t, int32_t) {
    return nullptr;
}
int32_t TwEngine::Seek(int32_t) {
    return 0;
}
int32_t TwEngine::GetCurrentEvent() const {
    return 0;
}
int32_t TwEngine::OffsetEvent(int32_t from, int32_t, bool) const {
    return from;
}
const ScheduleEntry* TwEngine::LoadEvent(int32_t) {
    return nullptr;
}
void TwEngine::AddTimingEntry(const TimingRecord& record) {
    trace_.push_back(record);
}
bool TwEngine::WriteTimingLog(const std::string&) const {
    return false;
}
int32_t TwEngine::SoundingNumber(int32_t) const {
    return 0;
}
uint32_t TwEngine::EventGap(int32_t) const {
    return 0;
}
uint32_t TwEngine::EventStartTick(int32_t) const {
    return 0;
}
