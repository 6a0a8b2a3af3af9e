#pragma once

class ErrorLog;

// The hooks that send every uncaught error of the process to the error log:
//  - failures of fire-and-forget work (spawn(), through the ErrorSink);
//  - Qt's messages of warning level and above (QML errors of building, layout, painting and input
//    arrive as such messages); they still reach the previous handler (the console) as well;
//  - std::terminate: the pending exception is logged and the log written before the process ends.
// Installed once per process; later calls do nothing. The hooks never wait for the disk, except
// the terminate hook, which gives the writer a moment before the process ends.
class ErrorHooks
{
public:
    static void install(ErrorLog &log);
    static bool isInstalled();
};
