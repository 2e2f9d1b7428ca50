#pragma once

namespace kit {

// Ends the application's event loop when the system asks the process to end: SIGTERM (the end
// of a desktop session, a service manager), SIGINT (Ctrl-C in a terminal) or SIGHUP (its
// terminal gone); a signal ignored from the start (as under nohup) stays ignored. Such an end
// then takes the way out of a quit, without asking the windows first (a window that would ask
// before it closes does not hold it off): the pages go, the workers finish what they hold, and
// ExitDeadline bounds the rest. A second signal of the same kind ends the process at once, as
// the system's default does.
//
//   QApplication app(argc, argv);
//   kit::TerminationSignals::install();
//   return app.exec();
//
// Main thread, once the application object exists; false when the handlers could not be
// installed (the signals then keep their default: the process ends at once).
class TerminationSignals {
public:
    static bool install();
};

} // namespace kit
