#pragma once
// The application object: sets Qt up the way the program looks and behaves,
// owns the forms, runs the message loop and holds the default error handler.
//
// One exists while the program runs; it is Qt's application instance, so
// Instance() finds it without a variable of our own.

#include <QApplication>
#include <QString>
#include <QWidget>

#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace tarvilon::toolkit {

class TApplication : public QApplication {
    Q_OBJECT

public:
    // Qt reads its own options (platform, display) from argc and argv; the
    // program reads none of its own. argc must outlive the object.
    TApplication(int& argc, char** argv);
    ~TApplication() override;

    static TApplication& Instance();

    // The application title: the caption of the error boxes, the main form's
    // name on the taskbar (its icon name, beside its own caption) and, as
    // Qt's application name, the window class the desktop groups our windows
    // by.
    QString Title() const;
    void SetTitle(const QString& title);

    // Creates a form, stores it in `variable` and keeps it until the
    // application ends; the first form created becomes the main form.
    template <class Form>
    void CreateForm(Form*& variable) {
        auto form = std::make_unique<Form>();
        variable = form.get();
        AdoptForm(std::move(form));
    }

    QWidget* MainForm() const { return mainForm_; }
    // The main form while it is shown, else null: the owner of the message
    // boxes, which then block it and appear on its screen.
    QWidget* ShownMainForm() const;

    // Shows the main form, under the application title on the taskbar, and
    // runs the message loop until it is closed.
    // Returns the loop's exit code, 0 when the window was closed.
    int Run();

    // The default error handler: shows the failure's text in the error box
    // and returns, so the message loop goes on. The texts of our failures are
    // UTF-8.
    void HandleException(const std::exception& failure);
    void HandleUnknownException();
    void ShowException(const QString& failureText);

    // The system's default sound, without waiting for it. A test may put
    // its own function in its place to see when the program beeps; an empty
    // one brings the sound back.
    void Beep();
    void SetBeepHandler(std::function<void()> handler) { beepHandler_ = std::move(handler); }

private:
    void AdoptForm(std::unique_ptr<QWidget> form);

    std::vector<std::unique_ptr<QWidget>> forms_;
    QWidget* mainForm_ = nullptr;
    std::function<void()> beepHandler_;
};

}  // namespace tarvilon::toolkit
