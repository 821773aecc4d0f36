#ifndef LANTERN_SUPPORT_SHUTDOWNREGISTRY_H
#define LANTERN_SUPPORT_SHUTDOWNREGISTRY_H

#include <functional>
#include <string>

namespace lantern {

/**
 * The one owner of the end of the process. Every kind of object that owns a worker thread, a
 * connection or a pool that calls back into scripts joins it when it starts, with a step that
 * ends all of its kind; the player's one call to shutDown() runs the steps stage by stage, in
 * the order they joined, while the script engine and the GL context still live, and then waits
 * for every OwnedThread still running. Each worker has a bounded time to end: one that does not
 * is logged and left, never waited on for good.
 */
class ShutdownRegistry
{
public:
    enum Stage
    {
        kConnections,  // open connections send their close frames and end
        kWorkers,      // workers are stopped and joined, their undelivered results dropped
        kLibraries,    // sound devices and process-wide libraries end, no worker using them
        kPools,        // pools and caches are emptied, with the script engine alive
        kScriptHooks,  // the hooks through which other libraries call into scripts are removed
        kStageCount
    };

    /** Seconds one worker has to end at shutdown. */
    static const double kWorkerLimit;

    /** Adds the step under the name; a name already joined is not added again. */
    static void join(Stage stage, const std::string& name, std::function<void()> step);

    /** Starts a short-lived worker the registry owns (one that nothing else waits for): it is
     *  joined once it has ended, at the latest by shutDown(). */
    static void startWorker(const char* what, std::function<void()> body);

    /** Runs every step in stage order, then waits up to kWorkerLimit for the workers still
     *  running and joins the registry's own. Steps stay joined: a later call runs them again. */
    static void shutDown();

    /** Runs the steps of one stage now, in the order they joined (the director's end stops the
     *  workers before it purges the services they read). They stay joined for shutDown(). */
    static void runStage(Stage stage);

    /** The names joined, in the order shutDown() runs them. */
    static std::string describe();
};

}  // namespace lantern

#endif
