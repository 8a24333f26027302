#pragma once

#include <QDockWidget>
#include <QEvent>
#include <atomic>
#include <cstdint>

#include "WndUpdater.h"
#include "engine/timing/MultimediaTimer.h"

class CBitmapCheckBox;
class CRoundButton;
class CTwPlayerApp;
class CTwSpinButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QSlider;
class QTimer;
class TwEngine;

// Message 1124: a song event is due. Posted by the song-event timer with the song clock at posting and the
// number of the arming it belongs to; one of an older arming is dropped.
class SongEventDueEvent : public QEvent {
public:
    static constexpr int kType = 1124;
    explicit SongEventDueEvent(uint32_t arming)
        : QEvent(static_cast<QEvent::Type>(kType)), armingNumber(arming) {}
    uint32_t armingNumber;
};

// The floating "Playback Controls" bar: play, pause, stop, loop, the event steps, Constellation, tempo and
// volume, the play range and skip-rests. It is also the song-event scheduler: while playing it asks the
// engine for the next due event, arms the song-event timer to expire just ahead of it and, when the timer's
// message arrives on the user-interface thread, waits for the due instant, fires the event and asks for the
// next one.
class CTwControlsView : public QDockWidget, public WndUpdater, public MultimediaTimer::Client {
    Q_OBJECT
public:
    static constexpr int kBarId = 10003;
    static constexpr int kTempoSongPositions = 20;
    static constexpr int kVolumeMax = 65535;
    static constexpr int kPlayStartDelayMs = 300;
    static constexpr int kResumeDelayMs = 100;
    static constexpr int kTempoChangeDelayMs = 200;
    static constexpr int kStepModeProgram = 25;
    static constexpr int kHighestCleanProgram = 28;

    explicit CTwControlsView(QWidget* parent);
    ~CTwControlsView() override;

    // The bar's hints: 1001 song loaded, 1003 playing, 1005 stopped or paused, 1007 range from elsewhere.
    long Notify(QObject* sender, long hintId, const HintObject& object);
    long OnUpdate(QObject* sender, long hintId, const HintObject& object) override;

    // Commands (also routed here by the frame's menus and keys).
    void OnPlay();
    void OnStop();
    void OnPause();
    void OnLoop();
    void OnNextEvent();
    void OnPrevEvent();
    void OnCurrentEvent();
    void OnSkipRests();
    void SetConstellation(int on);

    void UpdateControlStates();

    // On the timer thread: posts message 1124 with the song clock, nothing else.
    void OnTimer(uint32_t timerId) override;

    bool IsPlaying() const { return m_bPlaying; }
    bool IsPaused() const { return m_bPaused; }
    int32_t LastFiredEvent() const { return m_lastFiredEvent; }
    int32_t Lateness() const { return m_lateness; }

    CRoundButton* PlayButton() const { return m_play; }
    CRoundButton* PauseButton() const { return m_pause; }
    CRoundButton* StopButton() const { return m_stop; }
    CRoundButton* NextButton() const { return m_next; }
    CRoundButton* PrevButton() const { return m_prev; }
    CRoundButton* CurrentButton() const { return m_current; }
    CBitmapCheckBox* LoopBox() const { return m_loop; }
    CBitmapCheckBox* ConstellationBox() const { return m_constellation; }
    QCheckBox* SkipRestsBox() const { return m_skipRests; }
    QSlider* TempoSlider() const { return m_tempo; }
    QSlider* VolumeSlider() const { return m_volume; }
    QLineEdit* StartEdit() const { return m_startEdit; }
    QLineEdit* StopEdit() const { return m_stopEdit; }
    CTwSpinButton* StartSpin() const { return m_startSpin; }
    CTwSpinButton* StopSpin() const { return m_stopSpin; }

signals:
    // An event fired: its index and the song clock it was due at.
    void EventFired(int32_t eventIndex, int32_t dueClock);
    // The Constellation switch was clicked; the frame carries out its Constellation command.
    void ConstellationClicked();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    // Arms the system timer for the delay; false when it will not start (the window timer stands in).
    virtual bool StartSongEventTimer(uint32_t delayMs);

private:
    CTwPlayerApp* App() const;
    TwEngine* Engine() const;
    bool SongLoaded() const;

    void BuildControls();
    void InitDialog();
    void ScheduleNextEvent();
    void OnSongEventDue();
    int32_t RingOutLength(const EventInfo* event) const;
    void FireCurrentEvent();
    // Arms the song-event timer for the song clock value the next event (or the end of ringing) is due at.
    void ArmSongEvent(int32_t dueClock);
    void StopSongEventTimer();
    void EnterStepMode();
    void LeaveStepMode();
    bool StartStepCommand();

    void OnSongLoaded();
    // Posts the start position ("Bar/Beat: 0/0 (Event 0)") to the frame's status bar.
    void ShowStartInStatusBar();
    void ShowRangeInSpins();
    void OnTempoChanged(int position);
    void OnVolumeChanged(int position);
    enum class RangeEnd { Start, Stop };
    // An edit's number changed (or, with rewrite, the edit lost the focus): the range follows its rule.
    void OnRangeEditChanged(RangeEnd end, bool rewrite);
    // A spin arrow asks for a position; taken only as the spin's rule allows.
    void OnRangeSpin(RangeEnd end, int position);
    void SetEditNumber(QLineEdit* edit, int32_t number);

    QCheckBox* m_skipRests = nullptr;
    QSlider* m_volume = nullptr;
    CTwSpinButton* m_startSpin = nullptr;
    CTwSpinButton* m_stopSpin = nullptr;
    QLineEdit* m_stopEdit = nullptr;
    QLineEdit* m_startEdit = nullptr;
    CTwSpinButton* m_barSpins[4] = {};
    QLineEdit* m_barEdits[4] = {};
    QSlider* m_tempo = nullptr;
    CBitmapCheckBox* m_loop = nullptr;
    CBitmapCheckBox* m_constellation = nullptr;
    CRoundButton* m_stop = nullptr;
    CRoundButton* m_play = nullptr;
    CRoundButton* m_pause = nullptr;
    CRoundButton* m_next = nullptr;
    CRoundButton* m_prev = nullptr;
    CRoundButton* m_current = nullptr;

    int m_tempoPosition = -1;
    bool m_bInitialised = false;
    bool m_bConstellation = false;
    MultimediaTimer m_songEventTimer;
    const EventInfo* m_pendingEvent = nullptr;
    // -1 until an event fired since playing started from the range's start.
    int32_t m_lastFiredEvent = -1;
    int32_t m_clockStart = 0;
    bool m_bPlaying = false;
    bool m_bPaused = false;
    bool m_bRingingOut = false;  // the range has ended; its last notes still sound
    bool m_bEditGuard = false;
    int32_t m_lateness = 0;
    // Set when the volume shown is one the user or the MIDI device gave, so that it may be stored.
    bool m_volumeKnown = false;

    std::atomic<uint32_t> m_arming{0};
    QTimer* m_fallbackTimer = nullptr;
    int32_t m_songEventDue = 0;
};
