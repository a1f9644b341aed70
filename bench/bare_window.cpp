// The peer of the window's start-up: the least a Qt 6 Widgets program needs
// for a window with the same controls (a sunken frame, a label, two buttons,
// an edit box) in the same style, size and place, and nothing of ours.

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleFactory>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setStyle(QStyleFactory::create("Windows"));
    QWidget window;
    window.setWindowTitle("bare");
    window.setFixedSize(313, 91);
    auto* frame = new QFrame(&window);
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    frame->setGeometry(8, 8, 297, 49);
    auto* label = new QLabel("label", &window);
    label->setGeometry(8, 64, 251, 19);
    auto* first = new QPushButton("one", frame);
    first->setGeometry(8, 12, 121, 25);
    auto* second = new QPushButton("two", frame);
    second->setGeometry(168, 12, 121, 25);
    auto* edit = new QLineEdit(&window);
    edit->setGeometry(264, 62, 41, 21);
    window.move(388, 264);
    window.show();
    return QApplication::exec();
}
