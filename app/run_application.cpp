#include "app/run_application.h"

#include <QString>

#include "app/Unit1.h"
#include "toolkit/application.h"

int RunApplication(int& argc, char** argv) {
    tarvilon::toolkit::TApplication application(argc, argv);
    application.SetTitle(QStringLiteral("tarvilon"));
    application.CreateForm(Form1);
    return application.Run();
}  // the application destroys the windows, then shuts Qt down
