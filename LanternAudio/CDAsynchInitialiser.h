#ifndef LANTERNAUDIO_CDASYNCHINITIALISER_H
#define LANTERNAUDIO_CDASYNCHINITIALISER_H

namespace LanternAudio {

/** Creates the shared audio manager on a worker thread of its own. */
class CDAsynchInitialiser
{
public:
    /** Starts the worker; returns at once. */
    static void start();
    /** The worker's work: sharedManager. */
    void main();
};

}  // namespace LanternAudio

#endif
