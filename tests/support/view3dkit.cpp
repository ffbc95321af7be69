/*
 * Supports the 3D view tests in two ways. Geometry helpers open a bare robot view, find scene
 * nodes and read their angles. Measuring helpers work out where meshes fall on screen: they parse
 * each mesh's OBJ vertices once, chain entity transforms and project them through the camera, so
 * no rendered frame is needed. Frame helpers classify a grabbed image's pixels against the
 * background. RenderedFrames counts drawn frames by intercepting a Qt 3D debug log line in a
 * message handler, and it can wait until engine frames pass with none drawn.
 */
#include "view3dkit.h"

#include <atomic>

#include <QAtomicInt>
#include <QFile>
#include <QHash>
#include <QLoggingCategory>
#include <QMatrix4x4>
#include <QSpinBox>
#include <QTest>
#include <QVector>
#include <QWidget>
#include <QtNumeric>
#include <Qt3DCore/QEntity>
#include <Qt3DCore/QTransform>
#include <Qt3DLogic/QFrameAction>
#include <Qt3DRender/QCamera>
#include <Qt3DRender/QMesh>

#include "ui_widget3d.h"

#include "model.h"
#include "widget.h"
#include "widget3d.h"

namespace testkit {

widget3D *openBareView(Widget &w)
{
    // The open flag is set and the view created before the tile wiring, since
    // slotAction3D_signals_connect works on w.view3d.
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
    // Pointing the window at this form lets the animation read the tick interval from spinBox.
    w.view3dUi = ui;
}

TimingBase::~TimingBase()
{
    // The pointer is cleared only if it is still this form, so a form set up later is not taken
    // away.
    if (w.view3dUi == ui)
        w.view3dUi = nullptr;
    delete ui;
    delete form;
}

namespace {

// Whether a pixel differs clearly from the background colour.
bool isDrawn(const QColor &c, const QColor &background)
{
    // This is the summed absolute difference of the three channels. On a black background, (10,
    // 10, 5) sums to 25 and counts as drawn, while (8, 8, 7) sums to 23 and does not.
    return qAbs(c.red() - background.red()) + qAbs(c.green() - background.green())
               + qAbs(c.blue() - background.blue())
           >= 24;
}

// The vertices of a mesh file of the resources ("qrc:/obj/..."), read once.
const QVector<QVector3D> &meshVertices(const QUrl &source)
{
    // The cache lives for the whole process and is keyed by URL. A file that fails to open is
    // cached as empty too.
    static QHash<QUrl, QVector<QVector3D>> read;
    auto found = read.find(source);
    if (found != read.end())
        return *found;
    QVector<QVector3D> vertices;
    // The URL path "/obj/x.obj" becomes the resource path ":/obj/x.obj".
    QFile file(QLatin1Char(':') + source.path());
    if (file.open(QIODevice::ReadOnly)) {
        while (!file.atEnd()) {
            const QList<QByteArray> fields = file.readLine().simplified().split(' ');
            // Only OBJ vertex lines with exactly three coordinates are taken. A "v" line with a
            // fourth weight is skipped.
            if (fields.size() == 4 && fields[0] == "v")
                vertices.append(QVector3D(fields[1].toFloat(), fields[2].toFloat(), fields[3].toFloat()));
        }
    }
    return *read.insert(source, vertices);
}

// A node's place in the scene: its own transform after those of every
// entity above it.
QMatrix4x4 worldMatrix(const Qt3DCore::QEntity *entity)
{
    QMatrix4x4 matrix;
    for (; entity; entity = entity->parentEntity()) {
        const auto transforms = entity->componentsOfType<Qt3DCore::QTransform>();
        if (!transforms.isEmpty())
            matrix = transforms.first()->matrix() * matrix;
    }
    return matrix;
}

} // namespace

FrameCensus frameCensus(const QImage &frame, const QColor &background)
{
    FrameCensus census;
    // The image is converted so every input format reads through the same RGB path.
    const QImage rgb = frame.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        for (int x = 0; x < rgb.width(); ++x) {
            const QColor c = rgb.pixelColor(x, y);
            if (!isDrawn(c, background))
                continue;
            ++census.drawn;
            // Each test needs a 60-point lead. For example, (40, 200, 50) is green and (40, 200,
            // 200) is cyan. A drawn pixel that is neither counts only in drawn.
            if (c.green() > c.red() + 60 && c.green() > c.blue() + 60)
                ++census.green;
            else if (c.green() > c.red() + 60 && c.blue() > c.red() + 60)
                ++census.cyan;
        }
    }
    return census;
}

QMap<QString, QRectF> meshesOnScreen(const widget3D *view)
{
    const Qt3DRender::QCamera *camera = view->cameraEntity;
    // This maps world space to clip space, with the view matrix applied before the projection.
    const QMatrix4x4 viewProjection = camera->projectionMatrix() * camera->viewMatrix();
    QMap<QString, QRectF> screen;
    // Every entity of the scene that draws a mesh (the robot's own mesh and
    // its pivots' have no source).
    const auto nodes = view->rootEntity->findChildren<Qt3DCore::QEntity *>();
    for (const Qt3DCore::QEntity *node : nodes) {
        const auto meshes = node->componentsOfType<Qt3DRender::QMesh>();
        if (meshes.isEmpty() || meshes.first()->source().isEmpty())
            continue;
        const QUrl source = meshes.first()->source();
        const QMatrix4x4 toClip = viewProjection * worldMatrix(node);
        const QVector<QVector3D> &vertices = meshVertices(source);
        if (vertices.isEmpty()) {
            // The QRectF() stored here is a null rectangle, which meshesOffScreen reports as
            // having no vertices.
            screen.insert(node->objectName(), QRectF());
            continue;
        }
        qreal left = qInf(), right = -qInf(), top = qInf(), bottom = -qInf();
        for (const QVector3D &v : vertices) {
            // Normalised device coordinates, -1 to 1 across the view, y up.
            const QVector3D ndc = toClip.map(v);
            const qreal x = (ndc.x() + 1) / 2 * view->width();
            // Device y points up and pixel y down, so y is flipped. An ndc y of 1 maps to pixel
            // row 0.
            const qreal y = (1 - ndc.y()) / 2 * view->height();
            left = qMin(left, x);
            right = qMax(right, x);
            top = qMin(top, y);
            bottom = qMax(bottom, y);
        }
        screen.insert(node->objectName(), QRectF(QPointF(left, top), QPointF(right, bottom)));
    }
    return screen;
}

QStringList meshesOffScreen(const widget3D *view, qreal margin)
{
    // With an 800 × 600 view and a margin of 10, the allowed area is 10 to 790 across and 10 to
    // 590 down.
    const QRectF inside = QRectF(0, 0, view->width(), view->height()).adjusted(margin, margin, -margin, -margin);
    const QMap<QString, QRectF> screen = meshesOnScreen(view);
    if (screen.isEmpty())
        return {QStringLiteral("no mesh in the scene")};
    QStringList off;
    for (auto it = screen.begin(); it != screen.end(); ++it) {
        if (it.value().isNull()) {
            off << it.key() + QStringLiteral(" (no vertices read)");
        } else if (!inside.contains(it.value())) {
            const QRectF r = it.value();
            off << QStringLiteral("%1 (%2..%3 x %4..%5)")
                       .arg(it.key())
                       .arg(r.left(), 0, 'f', 0)
                       .arg(r.right(), 0, 'f', 0)
                       .arg(r.top(), 0, 'f', 0)
                       .arg(r.bottom(), 0, 'f', 0);
        }
    }
    return off;
}

int drawnPixelsAtEdges(const QImage &frame, const QColor &background, int band)
{
    const QImage rgb = frame.convertToFormat(QImage::Format_RGB32);
    int drawn = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        // A pixel counts when it lies in the first or last `band` rows, or in the first or last
        // `band` columns of any row.
        const bool edgeRow = y < band || y >= rgb.height() - band;
        for (int x = 0; x < rgb.width(); ++x)
            if ((edgeRow || x < band || x >= rgb.width() - band) && isDrawn(rgb.pixelColor(x, y), background))
                ++drawn;
    }
    return drawn;
}

namespace {

// The counter is written from the renderer's thread and read from the test's thread, hence the
// atomic types.
QAtomicInt renderedFrames;
std::atomic<QtMessageHandler> handlerBefore{nullptr};

// Runs in the renderer's thread for its own lines.
void countFrames(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Only lines of that category and level are consumed. The other messages go on to the handler
    // installed before.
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
    // Resetting here makes the count start at zero for each recorder.
    renderedFrames.storeRelaxed(0);
    QLoggingCategory::setFilterRules(QStringLiteral("Qt3D.Renderer.OpenGL.Memory.debug=true"));
    // The previous handler is saved before installing, so countFrames can forward to it and the
    // destructor can put it back.
    handlerBefore = qInstallMessageHandler(countFrames);
}

RenderedFrames::~RenderedFrames()
{
    QLoggingCategory::setFilterRules(QString());
    // The previous handler is restored, and the stored pointer is cleared so nothing forwards to
    // it later.
    qInstallMessageHandler(handlerBefore);
    handlerBefore = nullptr;
}

int RenderedFrames::count() const
{
    return renderedFrames.loadRelaxed();
}

bool RenderedFrames::waitForMoreThan(int frames, int timeoutMs) const
{
    // qWaitFor processes events between checks while the renderer thread counts.
    return QTest::qWaitFor([&] { return count() > frames; }, timeoutMs);
}

bool RenderedFrames::waitForRest(widget3D *view, int engineFrames, int timeoutMs) const
{
    int quiet = 0;
    int drawn = count();
    auto *engineFrame = new Qt3DLogic::QFrameAction;
    // At each engine frame, quiet grows by one if no frame was drawn since the last engine frame,
    // and drops to 0 otherwise.
    QObject::connect(engineFrame, &Qt3DLogic::QFrameAction::triggered, engineFrame, [&](float) {
        const int now = count();
        quiet = now == drawn ? quiet + 1 : 0;
        drawn = now;
    });
    // Attaching the action to the root entity makes the engine trigger it every frame.
    view->rootEntity->addComponent(engineFrame);
    const bool rested = QTest::qWaitFor([&] { return quiet >= engineFrames; }, timeoutMs);
    // The action is detached and deleted before returning, because its lambda refers to quiet and
    // drawn on this stack frame.
    view->rootEntity->removeComponent(engineFrame);
    delete engineFrame;
    return rested;
}

} // namespace testkit
