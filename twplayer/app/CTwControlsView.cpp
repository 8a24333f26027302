/*
 * Drives playback from a floating bar: buttons, sliders and range fields call the application and
 * the engine, and a one-shot timer loop plays the song event by event. ScheduleNextEvent fires the
 * pending event, asks the engine for the next and arms the timer; the expiry is posted to the
 * bar's thread as a numbered message, and OnSongEventDue starts the next round. Playing, pausing
 * and stepping share the pending event and the index of the last one fired. StopSongEventTimer has
 * to come before a new arming, so that messages from the old one are ignored.
 */
#include "CTwControlsView.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QSlider>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <limits>

#include "CBitmapCheckBox.h"
#include "CRoundButton.h"
#include "CTwMainFrame.h"
#include "CTwPlayerApp.h"
#include "CTwSpinButton.h"
#include "FrameMessageEvent.h"
#include "PlayRangeRules.h"
#include "PlayerSettings.h"
#include "SongClock.h"
#include "engine/TwEngine.h"
#include "engine/midi/TwMidiPlayer.h"
#include "engine/timing/DueInstant.h"

// Debug output is off by default, so the trace line in ScheduleNextEvent stays silent until it is
// enabled for this category.
Q_LOGGING_CATEGORY(lcScheduler, "twplayer.scheduler", QtWarningMsg)

namespace {

// The longest a range's last notes ring before the bar stops them, and how long after their note-length
// timers the bar waits, so that those timers end the notes and the stop cuts none.
constexpr int32_t kLongestRingOutMs = 8000;
constexpr int32_t kRingOutMarginMs = 30;

// Keeps a 64-bit difference of song clock values inside the 32-bit fields of the timing trace.
int32_t Clamp32(int64_t value) {
    // A difference of 3,000,000,000 comes back as 2,147,483,647; a plain cast would turn it
    // negative.
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

QLabel* WhiteLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    return label;
}

// The bar's client area laid out in pixels, as the bar's template placed its controls.
constexpr int kClientWidth = 300;
constexpr int kClientHeight = 118;
constexpr int kButtonRowX = 6;
constexpr int kButtonRowY = 4;
constexpr int kButtonGap = 3;
constexpr int kStepButtonsGap = 10;

}  // namespace

CTwControlsView::CTwControlsView(QWidget* parent) : QDockWidget(QStringLiteral("Playback Controls"), parent) {
    // QMainWindow saves and restores dock layouts by object name, so the name has to stay the same
    // between runs and differ from that of other bars.
    setObjectName(QStringLiteral("KorvaneBar%1").arg(kBarId));
    setAllowedAreas(Qt::NoDockWidgetArea);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                QDockWidget::DockWidgetFloatable);
    m_bConstellation = settings::ReadNumber(settings::Constellation) != 0;
    m_fallbackTimer = new QTimer(this);
    m_fallbackTimer->setSingleShot(true);
    m_fallbackTimer->setTimerType(Qt::PreciseTimer);
    // Stands in when the song event timer fails to start. It runs on the bar's own thread, where
    // StopSongEventTimer can stop it directly, so its expiry needs no arming number.
    connect(m_fallbackTimer, &QTimer::timeout, this, [this] { OnSongEventDue(); });
    BuildControls();
    InitDialog();
}

CTwControlsView::~CTwControlsView() {
    StopTimers();
    // A slider left at the 0 shown for want of a MIDI player is not written, so the next start
    // does not take that 0 for the user's choice.
    if (m_volumeKnown) {
        settings::WriteNumber(settings::Volume, m_volume->value());
    }
}

CTwPlayerApp* CTwControlsView::App() const {
    return CTwPlayerApp::Instance();
}

TwEngine* CTwControlsView::Engine() const {
    CTwPlayerApp* app = App();
    return app ? app->Engine() : nullptr;
}

bool CTwControlsView::SongLoaded() const {
    TwEngine* engine = Engine();
    return engine && engine->song.GetLength() > 0;
}

void CTwControlsView::BuildControls() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("controlsClient"));
    client->setFixedSize(kClientWidth, kClientHeight);
    client->setAutoFillBackground(true);
    QPalette palette = client->palette();
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::WindowText, Qt::white);
    client->setPalette(palette);
    setWidget(client);

    const auto makeButton = [client](CRoundButton* button, const QString& tip) {
        button->setParent(client);
        button->setToolTip(tip);
        button->setAccessibleName(tip);
        return button;
    };
    m_play = makeButton(new CRoundButton, tr("Play"));
    m_pause = makeButton(new CRoundButton, tr("Pause"));
    m_stop = makeButton(new CRoundButton, tr("Stop"));
    m_loop = static_cast<CBitmapCheckBox*>(makeButton(new CBitmapCheckBox, tr("Loop")));
    m_prev = makeButton(new CRoundButton, tr("Previous event"));
    m_current = makeButton(new CRoundButton, tr("Current event"));
    m_next = makeButton(new CRoundButton, tr("Next event"));
    m_constellation = static_cast<CBitmapCheckBox*>(makeButton(new CBitmapCheckBox, tr("Constellation")));

    m_tempo = new QSlider(Qt::Horizontal, client);
    m_tempo->setAccessibleName(tr("Tempo"));
    m_volume = new QSlider(Qt::Horizontal, client);
    m_volume->setAccessibleName(tr("Volume"));
    m_startEdit = new QLineEdit(client);
    m_startEdit->setAccessibleName(tr("Start from event"));
    m_stopEdit = new QLineEdit(client);
    m_stopEdit->setAccessibleName(tr("Stop after event"));
    m_startSpin = new CTwSpinButton(client);
    m_stopSpin = new CTwSpinButton(client);
    m_skipRests = new QCheckBox(QStringLiteral("Skip sections where guitar rests"), client);
    // The desktop style draws the box in the bar's own black: draw it white, filled when ticked.
    m_skipRests->setStyleSheet(QStringLiteral(
        "QCheckBox { color: white; background: transparent; }"
        "QCheckBox::indicator { width: 11px; height: 11px; border: 1px solid white; background: black; }"
        "QCheckBox::indicator:checked { background: white; border: 3px solid black; outline: 1px solid "
        "white; }"
        "QCheckBox::indicator:disabled { border-color: gray; }"));
    for (int i = 0; i < 4; ++i) {
        // The bar and beat controls lie outside the bar's visible area; they only keep their ranges.
        m_barEdits[i] = new QLineEdit(client);
        m_barSpins[i] = new CTwSpinButton(client);
        m_barEdits[i]->hide();
        m_barSpins[i]->hide();
    }

    WhiteLabel(QStringLiteral("Tempo:"), client)->setGeometry(6, 40, 50, 16);
    m_tempo->setGeometry(56, 40, 92, 20);
    WhiteLabel(QStringLiteral("Volume:"), client)->setGeometry(154, 40, 50, 16);
    m_volume->setGeometry(204, 40, 92, 20);
    // The range row is as wide as its labels need in the desktop's font; the bar grows with it.
    QLabel* startLabel = WhiteLabel(QStringLiteral("Start from event:"), client);
    QLabel* stopLabel = WhiteLabel(QStringLiteral("Stop after event:"), client);
    int x = 6;
    const auto placeRange = [&x](QLabel* label, QLineEdit* edit, CTwSpinButton* spin) {
        // With label widths of 100 each, x runs from 6 to 158 and then 310, so the client below is
        // widened from 300 to 310.
        const int labelWidth = label->fontMetrics().horizontalAdvance(label->text()) + 4;
        label->setGeometry(x, 66, labelWidth, 20);
        x += labelWidth;
        edit->setGeometry(x, 66, 36, 20);
        spin->setGeometry(x + 36, 66, 12, 20);
        x += 36 + 12 + 4;
    };
    placeRange(startLabel, m_startEdit, m_startSpin);
    placeRange(stopLabel, m_stopEdit, m_stopSpin);
    m_skipRests->setGeometry(6, 94, 290, 20);
    client->setFixedSize(std::max(kClientWidth, x), kClientHeight);

    // setChecked does not emit clicked, so UpdateControlStates can tick a box without running its
    // handler. The sliders' valueChanged and the edits' textChanged do follow changes made in
    // code, which is why signals are blocked or guarded where the bar fills those in.
    connect(m_play, &QAbstractButton::clicked, this, &CTwControlsView::OnPlay);
    connect(m_pause, &QAbstractButton::clicked, this, &CTwControlsView::OnPause);
    connect(m_stop, &QAbstractButton::clicked, this, &CTwControlsView::OnStop);
    connect(m_loop, &QAbstractButton::clicked, this, &CTwControlsView::OnLoop);
    connect(m_next, &QAbstractButton::clicked, this, &CTwControlsView::OnNextEvent);
    connect(m_prev, &QAbstractButton::clicked, this, &CTwControlsView::OnPrevEvent);
    connect(m_current, &QAbstractButton::clicked, this, &CTwControlsView::OnCurrentEvent);
    connect(m_constellation, &QAbstractButton::clicked, this, [this] { emit ConstellationClicked(); });
    connect(m_skipRests, &QAbstractButton::clicked, this, &CTwControlsView::OnSkipRests);
    connect(m_tempo, &QSlider::valueChanged, this, &CTwControlsView::OnTempoChanged);
    connect(m_volume, &QSlider::valueChanged, this, &CTwControlsView::OnVolumeChanged);
    connect(m_startEdit, &QLineEdit::textChanged, this,
            [this] { OnRangeEditChanged(RangeEnd::Start, false); });
    connect(m_stopEdit, &QLineEdit::textChanged, this, [this] { OnRangeEditChanged(RangeEnd::Stop, false); });
    connect(m_startSpin, &CTwSpinButton::StepRequested, this,
            [this](int position) { OnRangeSpin(RangeEnd::Start, position); });
    connect(m_stopSpin, &CTwSpinButton::StepRequested, this,
            [this](int position) { OnRangeSpin(RangeEnd::Stop, position); });
    for (int i = 0; i < 4; ++i) {
        CTwSpinButton* spin = m_barSpins[i];
        QLineEdit* edit = m_barEdits[i];
        connect(spin, &CTwSpinButton::StepRequested, this, [spin, edit](int position) {
            if (position >= spin->Minimum() && position <= spin->Maximum()) {
                spin->SetPos(position);
                edit->setText(QString::number(position));
            }
        });
    }
    // Watched for FocusOut, when a typed number that the range rules changed is replaced by the
    // one in force.
    m_startEdit->installEventFilter(this);
    m_stopEdit->installEventFilter(this);
}

void CTwControlsView::InitDialog() {
    {
        // Without the blocker the new value would reach OnTempoChanged and be taken as a tempo set
        // by the user.
        const QSignalBlocker block(m_tempo);
        m_tempo->setRange(0, 1023);
        m_tempo->setValue(1023);
        m_tempo->setTickInterval(128);
        m_tempo->setTickPosition(QSlider::TicksBelow);
    }
    m_startSpin->SetRange(0, 0);
    m_stopSpin->SetRange(0, 0);
    for (CTwSpinButton* spin : m_barSpins) {
        spin->SetRange(0, 0);
    }

    m_play->AutoLoad(QStringLiteral("PLAYBUTTON"));
    m_pause->AutoLoad(QStringLiteral("PAUSEBUTTON"));
    m_stop->AutoLoad(QStringLiteral("STOPBUTTON"));
    m_next->AutoLoad(QStringLiteral("NEXTNOTE"));
    m_prev->AutoLoad(QStringLiteral("PREVNOTE"));
    m_loop->LoadBitmaps(QStringLiteral("LOOPCHECK"));
    m_current->AutoLoad(QStringLiteral("REPEATNOTE"));
    m_constellation->LoadBitmaps(QStringLiteral("CONSTELLATION"));
    // The button row: Pause, Stop and Loop follow Play at its size; the step buttons and Constellation
    // follow 10 pixels further, centred on the row.
    const QSize play = m_play->size();
    m_play->move(kButtonRowX, kButtonRowY);
    int x = kButtonRowX;
    // The casts give the braced list a single element type, without which it could not be deduced.
    // With a Play button 32 pixels wide the three land at 41, 76 and 111, and the step buttons
    // start at 153.
    for (CRoundButton* button :
         {static_cast<CRoundButton*>(m_pause), m_stop, static_cast<CRoundButton*>(m_loop)}) {
        x += play.width() + kButtonGap;
        button->setGeometry(x, kButtonRowY, play.width(), play.height());
    }
    x += play.width() + kStepButtonsGap;
    for (CRoundButton* button : {m_prev, m_current, m_next, static_cast<CRoundButton*>(m_constellation)}) {
        const QSize own = button->size();
        button->setGeometry(x, kButtonRowY + (play.height() - own.height()) / 2, own.width(), own.height());
        x += m_prev->width();
    }

    // The volume: the stored one, else the MIDI device's own (the MIDI player is made first, so that the
    // real volume is shown and a missing "vol" never mutes later starts).
    int volume = settings::IsStored(settings::Volume) ? settings::ReadNumber(settings::Volume) : -1;
    CTwPlayerApp* app = App();
    const bool haveMidi = app && app->EnsureMidiPlayer() && app->MidiPlayer();
    // -1 stands for nothing stored, and a stored number outside 0 to kVolumeMax is treated the
    // same way. With no MIDI player to ask, the slider shows 0 and m_volumeKnown is false, which
    // keeps the destructor from storing it.
    if (volume < 0 || volume > kVolumeMax) {
        volume =
            haveMidi ? static_cast<int>(std::min<uint32_t>(app->MidiPlayer()->GetVolume(), kVolumeMax)) : 0;
        m_volumeKnown = haveMidi;
    } else {
        m_volumeKnown = true;
    }
    {
        // Filling in the slider must not count as a move by the user; the device gets the value
        // once, just below.
        const QSignalBlocker block(m_volume);
        m_volume->setRange(0, kVolumeMax);
        m_volume->setTickInterval(8192);
        m_volume->setTickPosition(QSlider::TicksBelow);
        m_volume->setValue(volume);
    }
    if (haveMidi) {
        app->MidiPlayer()->SetVolume(static_cast<uint32_t>(volume));
    }
    UpdateControlStates();
    m_bInitialised = true;
}

void CTwControlsView::UpdateControlStates() {
    TwEngine* engine = Engine();
    const bool loaded = SongLoaded();
    // Either flag counts: the bar's own and the engine's need not change at the same moment, and
    // Play has to stay disabled while one of them is set.
    const bool playing = (engine && engine->playing) || m_bPlaying;
    // The frame's command rules apply to the buttons too: Play needs a song and no playing, the event steps a
    // song.
    m_play->setEnabled(loaded && !playing);
    m_pause->setEnabled(playing);
    m_stop->setEnabled(playing);
    for (CRoundButton* step : {m_prev, m_current, m_next}) {
        step->setEnabled(loaded);
    }
    m_skipRests->setChecked(engine && engine->GetSkipRests());
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_tempo, m_loop, m_startEdit, m_stopEdit, m_startSpin, m_stopSpin}) {
        control->setEnabled(loaded);
    }
    for (int i = 0; i < 4; ++i) {
        m_barEdits[i]->setEnabled(loaded);
        m_barSpins[i]->setEnabled(loaded);
    }
    m_constellation->setEnabled(true);
    m_constellation->SetCheck(m_bConstellation ? 1 : 0);
    m_volume->setEnabled(true);
}

long CTwControlsView::Notify(QObject* sender, long hintId, const HintObject& object) {
    return OnUpdate(sender, hintId, object);
}

long CTwControlsView::OnUpdate(QObject* sender, long hintId, const HintObject&) {
    switch (hintId) {
        case hint::SongChanged:
            OnSongLoaded();
            break;
        case hint::PlayStarting:
            m_bPlaying = true;
            UpdateControlStates();
            m_pause->setFocus();
            break;
        case hint::Stopped:
            m_bPlaying = false;
            m_play->setFocus();
            UpdateControlStates();
            break;
        case hint::RangeChanged:
            // A range this bar set itself is skipped, since rewriting the fields would disturb the
            // number the user is typing.
            if (sender != this) {
                ShowRangeInSpins();
            }
            break;
        default:
            break;
    }
    return 0;
}

void CTwControlsView::OnSongLoaded() {
    UpdateControlStates();
    m_lastFiredEvent = -1;
    ShowStartInStatusBar();
    TwEngine* engine = Engine();
    if (!SongLoaded()) {
        return;
    }
    const int32_t bars = engine->BarCount();
    // Two pairs of bars and beats, the first with the beats of the first bar, the second with
    // those of the last. max keeps the bar index at 0 for a song without bars, where bars - 1
    // would be -1.
    const int32_t ranges[4][2] = {
        {0, bars}, {0, engine->BeatsInBar(0)}, {0, bars}, {0, engine->BeatsInBar(std::max(0, bars - 1))}};
    for (int i = 0; i < 4; ++i) {
        m_barSpins[i]->SetRange(ranges[i][0], ranges[i][1]);
        m_barSpins[i]->SetPos(ranges[i][1]);
        SetEditNumber(m_barEdits[i], ranges[i][1]);
    }
    // The spins reach over the whole song (the range's end reads back as the event count), whatever range is
    // set, so that their arrows can widen a range narrowed elsewhere.
    for (CTwSpinButton* spin : {m_startSpin, m_stopSpin}) {
        spin->SetRange(1, engine->EventCount() + 1);
    }
    ShowRangeInSpins();
    // A new song starts at its own tempo (opening it set the stretch back to 1.0); a refresh of the bars
    // after a guitar change keeps the tempo the user chose, which the engine still plays at.
    const int tempo = PlayRangeRules::TempoPosition(App()->TempoStretch());
    {
        // setRange pulls a value beyond the new maximum down to it and would signal that as a
        // tempo change, so signals stay blocked until the value is right too.
        const QSignalBlocker block(m_tempo);
        m_tempo->setRange(0, kTempoSongPositions);
        m_tempo->setTickInterval(10);
        m_tempo->setValue(tempo);
    }
    m_tempoPosition = tempo;
    UpdateControlStates();
    m_play->setFocus();
}

void CTwControlsView::ShowRangeInSpins() {
    TwEngine* engine = Engine();
    if (!engine) {
        return;
    }
    int32_t first = 0, last = 0;
    // The engine counts events from 0 and the fields from 1: a range of 0 to 9 shows as 1 and 10.
    engine->GetRange(&first, &last);
    m_startSpin->SetPos(first + 1);
    m_stopSpin->SetPos(last + 1);
    SetEditNumber(m_startEdit, first + 1);
    SetEditNumber(m_stopEdit, last + 1);
}

void CTwControlsView::SetEditNumber(QLineEdit* edit, int32_t number) {
    // setText signals textChanged at once, and the guard makes OnRangeEditChanged return. The old
    // value is put back rather than false, so a nested call does not lift an outer guard.
    const bool guard = m_bEditGuard;
    m_bEditGuard = true;
    edit->setText(QString::number(number));
    m_bEditGuard = guard;
}

// Playing
// ---------------------------------------------------------------------------------------------------------

void CTwControlsView::OnPlay() {
    CTwPlayerApp* app = App();
    TwEngine* engine = Engine();
    if (!app || !engine) {
        return;
    }
    app->SetProgram(settings::ReadNumber(settings::Program), true);
    // An event armed earlier must not fire into the new run, so the timer is stopped before the
    // song clock is reset.
    StopSongEventTimer();
    ResetSongClock();
    if (app->Play(false) != 0) {
        return;
    }
    // Ends step mode before the schedule starts; the factor of 2.0 that EnterStepMode sets would
    // otherwise carry over into normal playing.
    LeaveStepMode();
    // A paused song goes on from the position OnPause sought. Otherwise a new schedule starts
    // kPlayStartDelayMs ahead, and no event counts as fired yet.
    if (m_bPaused) {
        m_clockStart = engine->Resume(SongClock() + kResumeDelayMs);
    } else {
        m_clockStart = SongClock() + kPlayStartDelayMs;
        engine->InitSchedule(m_clockStart);
        m_lastFiredEvent = -1;
    }
    // With nothing pending, the first ScheduleNextEvent fires nothing and just fetches and arms
    // the first event. m_bPlaying has to be true by then, or it would not arm the timer.
    m_pendingEvent = nullptr;
    m_bPlaying = true;
    ScheduleNextEvent();
    m_pause->setFocus();
    m_bPaused = false;
}

void CTwControlsView::OnStop() {
    StopSongEventTimer();
    CTwPlayerApp* app = App();
    if (!app || app->Stop() != 0) {
        return;
    }
    m_bPlaying = false;
    m_bPaused = false;
    m_play->setFocus();
    if (TwEngine* engine = Engine()) {
        engine->Seek(0);
    }
    m_lastFiredEvent = -1;
    ShowStartInStatusBar();
    UpdateControlStates();
}

void CTwControlsView::ShowStartInStatusBar() {
    // The status bar would keep the last event played, or the last song's: the bar stands at the start again.
    CTwPlayerApp* app = App();
    if (CTwMainFrame* frame = app ? app->MainFrame() : nullptr) {
        QCoreApplication::postEvent(frame, new FrameMessageEvent(framemsg::ShowPosition, 0, 0));
    }
}

void CTwControlsView::OnPause() {
    if (m_bRingingOut) {
        // Nothing is left to resume once the range has ended.
        OnStop();
        return;
    }
    StopSongEventTimer();
    CTwPlayerApp* app = App();
    if (!app || app->Pause() != 0) {
        return;
    }
    m_bPlaying = false;
    m_bPaused = true;
    if (TwEngine* engine = Engine()) {
        int32_t first = 0, last = 0;
        engine->GetRange(&first, &last);
        // ScheduleNextEvent has already fetched the event after the last one fired, so the engine
        // is moved back for that one to play on resuming. After event 4 it seeks 5; with none
        // fired it seeks the start of the range.
        engine->Seek(m_lastFiredEvent >= 0 ? m_lastFiredEvent + 1 : first);
    }
    m_play->setFocus();
    UpdateControlStates();
}

void CTwControlsView::StopSongEventTimer() {
    m_songEventTimer.Stop();
    m_fallbackTimer->stop();
    // A message already in the queue cannot be stopped with the timer, but it carries the old
    // number: one posted under 7 is dropped by event() once this makes it 8.
    ++m_arming;
    // Cleared on each call, so ScheduleNextEvent has to set the flag after its own call to this
    // method.
    m_bRingingOut = false;
}

bool CTwControlsView::StartSongEventTimer(uint32_t delayMs) {
    return m_songEventTimer.Start(delayMs, 1, this);
}

void CTwControlsView::ArmSongEvent(int32_t dueClock) {
    m_songEventDue = dueClock;
    // The timer expires a little ahead; the event waits out the rest on this thread, so that neither the
    // timer's wake-up nor the hand-over to this thread makes it late.
    const int32_t delayMs = dueinstant::ArmDelayMs(SongClockInstant(dueClock));
    if (delayMs < 1) {
        // An event already due is posted, not handled on the spot: a direct call would nest
        // ScheduleNextEvent inside itself, deeper with each close event.
        QCoreApplication::postEvent(this, new SongEventDueEvent(m_arming.load()), Qt::HighEventPriority);
        return;
    }
    if (!StartSongEventTimer(static_cast<uint32_t>(delayMs))) {
        qCWarning(lcScheduler, "song event timer start ERROR");
        m_fallbackTimer->start(delayMs);
    }
}

void CTwControlsView::OnTimer(uint32_t) {
    // This runs off the bar's thread, so it touches no widget and just posts. The number is read
    // first: if the bar stops or arms anew meanwhile, the message carries an outdated one and is
    // dropped.
    const uint32_t arming = m_arming.load();
    // One expiry per arming: the timer is stopped before its message is posted.
    m_songEventTimer.Stop();
    // Ahead of the repaints waiting in the queue: a due event is what playing is timed by.
    QCoreApplication::postEvent(this, new SongEventDueEvent(arming), Qt::HighEventPriority);
}

bool CTwControlsView::event(QEvent* e) {
    if (e->type() == static_cast<QEvent::Type>(SongEventDueEvent::kType)) {
        const auto* due = static_cast<SongEventDueEvent*>(e);
        // The number rejects messages from an earlier arming, the flag those that arrive once
        // playing has ended.
        if (due->armingNumber == m_arming.load() && m_bPlaying) {
            OnSongEventDue();
        }
        return true;
    }
    return QDockWidget::event(e);
}

void CTwControlsView::OnSongEventDue() {
    dueinstant::WaitUntil(SongClockInstant(m_songEventDue));
    // Positive when late: due at 5000 and handled at 5003 gives 3. The timing record in
    // FireCurrentEvent has the opposite sign.
    m_lateness = SongClock() - m_songEventDue;
    if (m_bRingingOut) {
        // The range's last notes have had their length: the bar goes idle.
        OnStop();
        return;
    }
    ScheduleNextEvent();
}

// Finds the longest note in the event's frame and turns its steps into milliseconds. Strings with
// note 0 or a velocity below 2 do not count, and an event without a counted note gives 0, which
// means no ring-out. A longest note of 4 steps at 120 ms and a tempo factor of 1.5 gives 720 + 30
// = 750.
int32_t CTwControlsView::RingOutLength(const EventInfo* event) const {
    const TwEngine* engine = Engine();
    if (!engine || !event || !event->currentFrame) {
        return 0;
    }
    uint32_t longest = 0;
    const TwFrame& frame = *event->currentFrame;
    for (int s = 0; s < frame.StringCount(); ++s) {
        const TwStringEvent& string = frame.String(s);
        if (string.note != 0 && string.velocity >= 2) {
            longest = std::max(longest, string.duration);
        }
    }
    const double ms = static_cast<double>(longest) * engine->GetStepLength() * engine->tempoFactor;
    // Checked ahead of the cast, because converting a NaN or a value outside int32_t is undefined.
    // The cap then bounds large values: 20000 ms becomes 8000 + 30.
    if (!std::isfinite(ms) || ms <= 0) {
        return 0;
    }
    // The MIDI player's note-length timers end the notes; the stop after them finds nothing left to cut.
    return static_cast<int32_t>(std::min(ms, static_cast<double>(kLongestRingOutMs))) + kRingOutMarginMs;
}

// Runs one round of the loop: the event that has come due is fired, then the next one is armed. If
// there is none to arm, a bar marked as paused pauses, a range whose last notes still sound rings
// out, and otherwise the bar stops.
void CTwControlsView::ScheduleNextEvent() {
    StopSongEventTimer();
    const int32_t t0 = SongClock();
    const bool fired = m_pendingEvent && m_pendingEvent->currentFrame;
    // Worked out before NextEvent replaces m_pendingEvent; once the range proves to be over, the
    // last event is no longer at hand.
    const int32_t ringOut = fired ? RingOutLength(m_pendingEvent) : 0;
    FireCurrentEvent();
    const int32_t d = SongClock() - t0;
    // Read again after firing, so that the time spent there is not added to the next event's
    // delay.
    const int32_t now = SongClock();
    int32_t delay = 0;
    TwEngine* engine = Engine();
    m_pendingEvent = engine ? engine->NextEvent(now, delay) : nullptr;
    if (m_pendingEvent && m_bPlaying) {
        ArmSongEvent(now + delay);
    } else if (m_bPaused) {
        OnPause();
    } else if (m_bPlaying && ringOut > 0) {
        // The end of the range: the last event's notes ring for their length before the bar goes idle.
        m_bRingingOut = true;
        // With now at 10000 and a ring-out of 750 the timer is due at 10750, and OnSongEventDue
        // then stops instead of firing.
        ArmSongEvent(now + ringOut);
    } else {
        OnStop();
    }
    qCDebug(lcScheduler, "tick: %ld, evt: %ld, eta: %ld, time: %ld, scheduled time: %ld (%ld), delay: %ld",
            static_cast<long>(t0), static_cast<long>(d), static_cast<long>(delay), static_cast<long>(now),
            static_cast<long>(now + delay), static_cast<long>(now + delay - m_clockStart),
            static_cast<long>(m_lateness));
}

void CTwControlsView::FireCurrentEvent() {
    TwEngine* engine = Engine();
    CTwPlayerApp* app = App();
    if (!engine || !app || !m_pendingEvent || !m_pendingEvent->currentFrame) {
        return;
    }
    const EventInfo* event = m_pendingEvent;
    const int32_t index = event->eventIndex;
    const int32_t clock = SongClock();
    const bool scheduled = index >= 0 && static_cast<size_t>(index) < engine->schedule.size();
    // Summed in 64 bits so that neither this nor the difference below overflows before Clamp32
    // narrows it. An event outside the schedule counts as due at the song start.
    const int64_t due = static_cast<int64_t>(engine->songStart) +
                        (scheduled ? engine->schedule[static_cast<size_t>(index)].adjustedStart : 0);
    engine->AddTimingEntry(TimingRecord{timinglabel::FiredEvent, index, clock, Clamp32(due - clock), 0});
    if (CTwMainFrame* frame = app->MainFrame()) {
        // Bar and beat share one number, the bar in the low 16 bits and the beat, counted from 1,
        // in the high 16: bar 5 with event->beat 2 gives 3 * 65536 + 5 = 196613.
        const uint32_t bar = static_cast<uint32_t>(event->currentFrame->barNumber) & 0xFFFFu;
        const uint32_t beat = (static_cast<uint32_t>(event->beat + 1) & 0xFFFFu) << 16;
        QCoreApplication::postEvent(frame,
                                    new FrameMessageEvent(framemsg::ShowPosition, bar | beat, index + 1));
    }
    emit EventFired(index, Clamp32(due));
    app->OnEvent(event);
    m_lastFiredEvent = index;
}

// Event steps
// ---------------------------------------------------------------------------------------------------------

bool CTwControlsView::StartStepCommand() {
    // Success also promises both pointers: the step handlers and EnterStepMode use App() and
    // Engine() unchecked after it.
    CTwPlayerApp* app = App();
    return app && Engine() && app->Play(true) == 0;
}

void CTwControlsView::OnNextEvent() {
    if (!StartStepCommand()) {
        return;
    }
    TwEngine* engine = Engine();
    EnterStepMode();
    m_pendingEvent = engine->Step(0, 1);
    // OnPause below seeks the event after the last one fired, so the position the step left is
    // noted here and put back at the end.
    const int32_t next = engine->GetCurrentEvent();
    FireCurrentEvent();
    OnPause();
    engine->Seek(next);
}

void CTwControlsView::OnPrevEvent() {
    if (!StartStepCommand()) {
        return;
    }
    TwEngine* engine = Engine();
    EnterStepMode();
    m_pendingEvent = engine->Step(-2, -1);
    const int32_t next = engine->GetCurrentEvent();
    FireCurrentEvent();
    OnPause();
    engine->Seek(next);
}

void CTwControlsView::OnCurrentEvent() {
    if (!StartStepCommand()) {
        return;
    }
    // Pausing first means its seek comes before the step, so the position the step leaves needs no
    // saving.
    OnPause();
    EnterStepMode();
    m_pendingEvent = Engine()->Step(-1, 0);
    FireCurrentEvent();
}

void CTwControlsView::EnterStepMode() {
    CTwPlayerApp* app = App();
    TwEngine* engine = Engine();
    if (app->Program() > kHighestCleanProgram) {
        app->SetProgram(kStepModeProgram, false);
    }
    engine->stepMode = 1;
    engine->eventInfo.stepMode = 1;
    // Steps use a fixed factor of 2.0 whatever the tempo slider says. It is set first because the
    // product below reads it back: a step length of 120 gives 240.
    engine->SetTempoFactor(2.0, SongClock());
    app->SetTempo(nullptr, engine->GetStepLength() * engine->tempoFactor);
}

void CTwControlsView::LeaveStepMode() {
    CTwPlayerApp* app = App();
    TwEngine* engine = Engine();
    app->SetProgram(app->Program(), true);
    engine->stepMode = 0;
    engine->eventInfo.stepMode = 0;
    // Goes back to the stretch held by the application, which EnterStepMode leaves alone.
    engine->SetTempoFactor(app->TempoStretch(), SongClock());
    app->SetTempo(nullptr, engine->GetStepLength() * engine->tempoFactor);
}

// Switches, sliders and the range
// ---------------------------------------------------------------------------------------------------------

void CTwControlsView::OnLoop() {
    m_loop->SetCheck(m_loop->GetCheck() == 1 ? 0 : 1);
    if (TwEngine* engine = Engine()) {
        engine->SetLoop(m_loop->GetCheck() == 1);
    }
}

void CTwControlsView::OnSkipRests() {
    if (TwEngine* engine = Engine()) {
        engine->SetSkipRests(m_skipRests->isChecked());
    }
}

void CTwControlsView::SetConstellation(int on) {
    m_bConstellation = on == 1;
    m_constellation->SetCheck(on != 0 ? 1 : 0);
}

void CTwControlsView::OnTempoChanged(int position) {
    CTwPlayerApp* app = App();
    TwEngine* engine = Engine();
    // A position equal to the one already in force is ignored, so the same tempo is not set twice.
    if (position == m_tempoPosition || !app || !engine) {
        return;
    }
    m_tempoPosition = position;
    const double stretch = PlayRangeRules::TempoStretch(position);
    app->SetTempoStretch(stretch);
    engine->SetTempoFactor(stretch, SongClock() + kTempoChangeDelayMs);
    app->SetTempo(nullptr, engine->GetStepLength() * engine->tempoFactor);
}

void CTwControlsView::OnVolumeChanged(int position) {
    CTwPlayerApp* app = App();
    if (position < 0 || position > kVolumeMax || !app) {
        return;
    }
    // Set before the MIDI player is looked for, so a volume chosen without one is still stored by
    // the destructor.
    m_volumeKnown = true;
    if (app->EnsureMidiPlayer() && app->MidiPlayer()) {
        app->MidiPlayer()->SetVolume(static_cast<uint32_t>(position));
    }
}

// Turns a typed event number into a range end. A change of the text calls it with rewrite false,
// so the field keeps what the user is typing even where the rules settled on another event;
// leaving the field calls it with rewrite true, and the field then shows the event in force.
void CTwControlsView::OnRangeEditChanged(RangeEnd end, bool rewrite) {
    CTwPlayerApp* app = App();
    TwEngine* engine = Engine();
    if (m_bEditGuard || !app || !engine) {
        return;
    }
    QLineEdit* edit = end == RangeEnd::Start ? m_startEdit : m_stopEdit;
    CTwSpinButton* spin = end == RangeEnd::Start ? m_startSpin : m_stopSpin;
    int32_t first = 0, last = 0;
    engine->GetRange(&first, &last);
    const uint32_t shown = PlayRangeRules::EventNumberFromText(edit->text());
    const int32_t value = end == RangeEnd::Start
                              ? PlayRangeRules::FirstAfterStartEdit(shown, last)
                              : PlayRangeRules::LastAfterStopEdit(shown, first, engine->EventCount());
    // The typed number is unsigned and may lie beyond the int range, where a plain cast could turn
    // it negative.
    spin->SetPos(static_cast<int>(std::min<uint32_t>(shown, std::numeric_limits<int>::max())));
    app->SetRange(this, end == RangeEnd::Start ? value : first, end == RangeEnd::Start ? last : value);
    // If 40 was typed and the rule gave index 19, 20 differs from 40 and the field changes to 20.
    if (rewrite && static_cast<uint32_t>(value) + 1 != shown) {
        SetEditNumber(edit, value + 1);
        spin->SetPos(value + 1);
    }
}

// Takes an arrow step for one end of the range after checking it against the spin's limits and the
// other end's position; a refused step changes nothing.
void CTwControlsView::OnRangeSpin(RangeEnd end, int position) {
    CTwPlayerApp* app = App();
    TwEngine* engine = Engine();
    CTwSpinButton* spin = end == RangeEnd::Start ? m_startSpin : m_stopSpin;
    CTwSpinButton* other = end == RangeEnd::Start ? m_stopSpin : m_startSpin;
    const bool accepted =
        end == RangeEnd::Start
            ? PlayRangeRules::StartSpinAccepts(position, spin->Minimum(), spin->Maximum(), other->Pos())
            : PlayRangeRules::StopSpinAccepts(position, spin->Minimum(), spin->Maximum(), other->Pos());
    if (!app || !engine || !accepted) {
        return;
    }
    spin->SetPos(position);
    int32_t first = 0, last = 0;
    engine->GetRange(&first, &last);
    // Spin positions count from 1, so 5 at the start end sets index 4. The other end is passed on
    // as the engine has it.
    app->SetRange(this, end == RangeEnd::Start ? position - 1 : first,
                  end == RangeEnd::Start ? last : position - 1);
    // The edit's own rule then runs on the new number.
    (end == RangeEnd::Start ? m_startEdit : m_stopEdit)->setText(QString::number(position));
}

bool CTwControlsView::eventFilter(QObject* watched, QEvent* e) {
    // The event is looked at, not swallowed: it still goes on to the base class, so the edit loses
    // its focus as usual.
    if (e->type() == QEvent::FocusOut) {
        if (watched == m_startEdit) {
            OnRangeEditChanged(RangeEnd::Start, true);
        } else if (watched == m_stopEdit) {
            OnRangeEditChanged(RangeEnd::Stop, true);
        }
    }
    return QDockWidget::eventFilter(watched, e);
}
