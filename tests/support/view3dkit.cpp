#include "view3dkit.h"

#include <atomic>

#include <QAtomicInt>
#include <QLoggingCategory>
#include <QSpinBox>
#include <QTest>
#include <QWidget>
#include <Qt3DCore/QEntity>
#include <Qt3DCore/QTransform>
#include <Qt3DLogic/QFrameAction>

#include "ui_widget3d.h"

#include "model.h"
#include "widget.h"
#include "widget3d.h"

namespace testkit {

widget3D *openBareView(Widget &w)
{
    w.view3dOpen = true;
    w.view3d = new widget3D(w.panelName);
    w.slotAction3D_signals_connect();
    QObject::connect(w.view3d, &widget3D::close_windows, &w, &Widget::slotwidget3d_windows_close);
    return w.view3d;
}

model *sceneNode(Qt3DCore::QNode *robot, const QString &name)
{
    return robot->findChild<model *>(name);
}

QVector3D eulerAngles(const model *node)
{
    return eulerAngles(node->transform());
}

QVector3D eulerAngles(const Qt3DCore::QTransform *t)
{
    return QVector3D(t->rotationX(), t->rotationY(), t->rotationZ());
}

TimingBase::TimingBase(Widget &window, int tickMs) : w(window), form(new QWidget), ui(new Ui_widget3d)
{
    ui->setupUi(form);
    ui->spinBox->setValue(tickMs);
    w.view3dUi = ui;
}

TimingBase::~TimingBase()
{
    if (w.view3dUi == ui)
        w.view3dUi = nullptr;
    delete ui;
    delete form;
}

FrameCensus frameCensus(const QImage &frame, const QColor &background)
{
    FrameCensus census;
    const QImage rgb = frame.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        for (int x = 0; x < rgb.width(); ++x) {
            const QColor c = rgb.pixelColor(x, y);
            const int distance = qAbs(c.red() - background.red()) + qAbs(c.green() - background.green())
                                 + qAbs(c.blue() - background.blue());
            if (distance < 24)
                continue;
            ++census.drawn;
            if (c.green() > c.red() + 60 && c.green() > c.blue() + 60)
                ++census.green;
            else if (c.green() > c.red() + 60 && c.blue() > c.red() + 60)
                ++census.cyan;
        }
    }
    return census;
}

namespace {

QAtomicInt renderedFrames;
std::atomic<QtMessageHandler> handlerBefore{nullptr};

// Runs in the renderer's thread for its own lines.
void countFrames(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtDebugMsg && qstrcmp(context.category, "Qt3D.Renderer.OpenGL.Memory") == 0) {
        if (message.contains(QLatin1String("rendering frame")))
            renderedFrames.fetchAndAddRelaxed(1);
        return;
    }
    if (const QtMessageHandler before = handlerBefore.load())
        before(type, context, message);
}

} // namespace

RenderedFrames::RenderedFrames()
{
    renderedFrames.storeRelaxed(0);
    QLoggingCategory::setFilterRules(QStringLiteral("Qt3D.Renderer.OpenGL.Memory.debug=true"));
    handlerBefore = qInstallMessageHandler(countFrames);
}

RenderedFrames::~RenderedFrames()
{
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(handlerBefore);
    handlerBefore = nullptr;
}

int RenderedFrames::count() const
{
    return renderedFrames.loadRelaxed();
}

bool RenderedFrames::waitForMoreThan(int frames, int timeoutMs) const
{
    return QTest::qWaitFor([&] { return count() > frames; }, timeoutMs);
}

bool RenderedFrames::waitForRest(widget3D *view, int engineFrames, int timeoutMs) const
{
    int quiet = 0;
    int drawn = count();
    auto *engineFrame = new Qt3DLogic::QFrameAction;
    QObject::connect(engineFrame, &Qt3DLogic::QFrameAction::triggered, engineFrame, [&](float) {
        const int now = count();
        quiet = now == drawn ? quiet + 1 : 0;
        drawn = now;
    });
    view->rootEntity->addComponent(engineFrame);
    const bool rested = QTest::qWaitFor([&] { return quiet >= engineFrames; }, timeoutMs);
    view->rootEntity->removeComponent(engineFrame);
    delete engineFrame;
    return rested;
}

} // namespace testkit
