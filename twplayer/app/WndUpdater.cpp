/*
 * Routes an update hint to the matching virtual operation, passing on just the part of the hint
 * object that the operation needs. Both song-change hints end in the same operation.
 */
#include "WndUpdater.h"

long WndUpdater::OnUpdate(QObject* sender, long hintId, const HintObject& object) {
    switch (hintId) {
        case hint::SongChanged:
        case hint::SongChanged2:
            OnSongChanged();
            return 0;
        case hint::PlayStarting:
            OnPlayStarting();
            return 0;
        case hint::PlayStarted:
            OnPlayStarted();
            return 0;
        case hint::Stopped:
            OnStopped();
            return 0;
        case hint::Event:
            OnEvent(object.event);
            return 0;
        case hint::RangeChanged:
            OnRangeChanged();
            return 0;
        case hint::StepLength:
            // The length travels as a pointer and is passed on by value; without one the operation
            // is skipped, yet the hint still counts as handled.
            if (object.stepLength) {
                OnStepLength(sender, *object.stepLength);
            }
            return 0;
        case hint::Fingering:
            OnFingering(object.mode);
            return 0;
        case hint::Zoom:
            OnZoom(object.mode);
            return 0;
        default:
            return hintId;
    }
}
