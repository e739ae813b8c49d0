#pragma once

typedef struct _WebKitWebContext WebKitWebContext;

namespace zq {

// Makes the program's website data, then calls `ready`. The engine's network process is not
// started yet: see StartNetworkProcess.
void PrepareWebEngine(void (*ready)(void*), void* data);

// Starts the engine's network process now. The web process would start it only once it
// asks for the network itself, one start after the other; started beside the web process,
// once the window's thread has made the context and the view, neither start shares the
// processor with the window's own steps.
void StartNetworkProcess();

// The one context every web view of the program runs in: ephemeral, with bounded memory,
// and sandboxed where the sandbox can run. Made at the first call; null when the web
// engine cannot make one.
WebKitWebContext* ProgramWebContext();

// Finds out, on any thread, whether the engine's sandbox can run here, and loads the
// graphics driver, so that making the context need not wait for either; the context makes
// sure of it otherwise.
void ProbeWebEngine();

// Removes what the web engine's sandbox leaves behind for this process: its launch
// descriptions. (Those of processes that are gone, a run that was killed or lost its display,
// are removed when the next run makes its context.)
void RemoveWebEngineLeftovers();

}  // namespace zq
