#include "app/run_application.h"

#include "app/Unit1.h"
#include "toolkit/application.h"

int RunApplication(int& argc, char** argv) {
    tarvilon::toolkit::TApplication application(argc, argv);
    application.SetTitle("tarvilon");
    application.CreateForm(Form1);
    return application.Run();
}  // the application destroys the windows, then the system's application object
