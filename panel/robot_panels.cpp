// The eight robot panels: each joint's tile placed where the joint sits on
// the robot, coloured by limb, with the panel's decorative boxes. The joint
// of a robot is driven by the channel its joint key names.
#include "widget.h"
#include "ui_Widget.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QSettings>

#include <iterator>

#include "panel_logic.h"
#include "servo.h"

namespace {

// A grid placement: the top-left row and column, then how many rows and columns it spans, passed
// to addWidget in that order.
struct Cell {
    int row;
    int column;
    int rows;
    int columns;
};

// A joint's cell and the red, green and blue its tile frame is painted with through Set_Style.
struct Joint {
    Cell cell;
    int r;
    int g;
    int b;
};

// The boxes drawn around the tiles: the spiders' body, or the small walking
// robots' head and feet.
enum class Body { None, Spider, Walker };

// Cells of the walker boxes: gap is a borderless empty box, leftBar and rightBar are grey bars,
// and top is the outer box that holds a nested inner box.
struct WalkerBody {
    Cell gap;
    Cell leftBar;
    Cell rightBar;
    Cell top;
};

// Joint j of a panel is read from the settings key keyPrefix followed by j and placed by joints[j
// - 1], so jointCount must equal the length of that array.
struct RobotPanel {
    const char *keyPrefix;
    Body body;
    WalkerBody walker; // used with Body::Walker
    const Joint *joints;
    int jointCount;
};

// Entry j - 1 is joint j. The spider body takes columns 9 to 28, so left joints sit in columns 0
// to 2 and right joints in 29 to 31.
const Joint kSpider8[] = {
    {{0, 0, 2, 1}, 100, 200, 200}, {{1, 2, 2, 1}, 100, 200, 200}, {{7, 2, 2, 1}, 100, 200, 100},
    {{8, 0, 3, 1}, 100, 200, 100}, {{0, 31, 2, 1}, 200, 0, 100},  {{1, 29, 2, 1}, 200, 2, 100},
    {{7, 29, 2, 1}, 255, 160, 160}, {{8, 31, 2, 1}, 255, 160, 160},
};

// Consecutive triples share a colour and a band of rows; left triples start at columns 0, 2 and 4,
// and right triples at 29, 32 and 35, either side of the body.
const Joint kSpider18[] = {
    {{1, 0, 3, 1}, 100, 200, 200},   {{0, 2, 3, 1}, 100, 200, 200},   {{1, 4, 3, 1}, 100, 200, 200},
    {{4, 0, 3, 1}, 100, 200, 100},   {{3, 2, 3, 1}, 100, 200, 100},   {{4, 4, 3, 1}, 100, 200, 100},
    {{7, 0, 3, 1}, 200, 200, 100},   {{6, 2, 3, 1}, 200, 200, 100},   {{7, 4, 3, 1}, 200, 200, 100},
    {{1, 29, 3, 1}, 200, 0, 100},    {{0, 32, 3, 1}, 200, 0, 100},    {{1, 35, 3, 1}, 200, 0, 100},
    {{4, 29, 3, 1}, 200, 100, 200},  {{3, 32, 3, 1}, 200, 100, 200},  {{4, 35, 3, 1}, 200, 100, 200},
    {{7, 29, 3, 1}, 255, 160, 160},  {{6, 32, 3, 1}, 255, 160, 160},  {{7, 35, 3, 1}, 255, 160, 160},
};

// The joints form a staircase: joint 1 is at the top right (row 0, column 6) and joint 5 is lowest
// (row 6, column 0).
const Joint kManipulator5[] = {
    {{0, 6, 3, 1}, 100, 200, 200}, {{1, 4, 3, 1}, 100, 200, 200}, {{2, 2, 3, 1}, 100, 200, 200},
    {{3, 0, 3, 1}, 100, 200, 200}, {{6, 0, 3, 1}, 100, 200, 200},
};

// This is the five-joint staircase with one more joint in front of it at column 9; entries 2
// onward repeat kManipulator5's cells.
const Joint kManipulator6[] = {
    {{0, 9, 3, 1}, 100, 200, 200}, {{0, 6, 3, 1}, 100, 200, 200}, {{1, 4, 3, 1}, 100, 200, 200},
    {{2, 2, 3, 1}, 100, 200, 200}, {{3, 0, 3, 1}, 100, 200, 200}, {{6, 0, 3, 1}, 100, 200, 200},
};

// Two columns of two three-by-three cells at columns 7 and 14; kWalker4's gap fills columns 10 to
// 12 between them.
const Joint kRobot4[] = {
    {{6, 7, 3, 3}, 100, 200, 200}, {{3, 7, 3, 3}, 100, 200, 200},
    {{3, 14, 3, 3}, 200, 200, 100}, {{6, 14, 3, 3}, 200, 200, 100},
};

// Joints 1 to 5 descend column 7 from row 14 to row 2, and joints 6 to 10 climb column 14 from row
// 2 to row 14.
const Joint kRobot10[] = {
    {{14, 7, 4, 4}, 100, 200, 200},  {{11, 7, 4, 4}, 100, 200, 200},  {{8, 7, 4, 4}, 100, 200, 200},
    {{5, 7, 4, 4}, 100, 200, 200},   {{2, 7, 4, 4}, 100, 200, 200},   {{2, 14, 4, 4}, 200, 200, 100},
    {{5, 14, 4, 4}, 200, 200, 100},  {{8, 14, 4, 4}, 200, 200, 100},  {{11, 14, 4, 4}, 200, 200, 100},
    {{14, 14, 4, 4}, 200, 200, 100},
};

// Joint 17, alone in its colour, takes the top-centre cell at row 0, column 6, between the side
// groups in columns 0 to 5 and 9 to 14.
const Joint kRobot17[] = {
    {{14, 0, 4, 3}, 100, 200, 200},  {{14, 3, 4, 3}, 100, 200, 200},  {{11, 3, 4, 3}, 100, 200, 200},
    {{8, 3, 4, 3}, 100, 200, 200},   {{5, 3, 4, 3}, 100, 200, 200},   {{1, 3, 4, 3}, 100, 200, 100},
    {{3, 0, 4, 3}, 100, 200, 100},   {{7, 0, 4, 3}, 100, 200, 100},   {{14, 12, 4, 3}, 200, 200, 100},
    {{14, 9, 4, 3}, 200, 200, 100},  {{11, 9, 4, 3}, 200, 200, 100},  {{8, 9, 4, 3}, 200, 200, 100},
    {{5, 9, 4, 3}, 200, 200, 100},   {{1, 9, 4, 3}, 255, 160, 160},   {{3, 12, 4, 3}, 255, 160, 160},
    {{7, 12, 4, 3}, 255, 160, 160},  {{0, 6, 4, 3}, 200, 0, 100},
};

// The layout follows kRobot17, but with three outer joints on each side in columns 0 and 12, and
// joint 19 again at row 0, column 6.
const Joint kRobot19[] = {
    {{14, 0, 4, 3}, 100, 200, 200},  {{14, 3, 4, 3}, 100, 200, 200},  {{11, 3, 4, 3}, 100, 200, 200},
    {{8, 3, 4, 3}, 100, 200, 200},   {{5, 3, 4, 3}, 100, 200, 200},   {{1, 3, 4, 3}, 100, 200, 100},
    {{1, 0, 4, 3}, 100, 200, 100},   {{5, 0, 4, 3}, 100, 200, 100},   {{9, 0, 4, 3}, 100, 200, 100},
    {{14, 12, 4, 3}, 200, 200, 100}, {{14, 9, 4, 3}, 200, 200, 100},  {{11, 9, 4, 3}, 200, 200, 100},
    {{8, 9, 4, 3}, 200, 200, 100},   {{5, 9, 4, 3}, 200, 200, 100},   {{1, 9, 4, 3}, 255, 160, 160},
    {{1, 12, 4, 3}, 255, 160, 160},  {{5, 12, 4, 3}, 255, 160, 160},  {{9, 12, 4, 3}, 255, 160, 160},
    {{0, 6, 4, 3}, 200, 0, 100},
};

// These are placeholder cells for panels without a walker body; buildRobotPanel reads walker only
// in its Body::Walker branches.
const WalkerBody kNoWalker = {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
// Example: the gap is at row 3, columns 10 to 12; the bars are on row 9 at columns 0 to 9 and 14
// to 23; the top box is on row 0 at columns 7 to 16.
const WalkerBody kWalker4 = {{3, 10, 1, 3}, {9, 0, 1, 10}, {9, 14, 1, 10}, {0, 7, 1, 10}};
// The bars start at row 18, just below the lowest joint cells of kRobot10, which end at row 17.
const WalkerBody kWalker10 = {{3, 10, 1, 3}, {18, 0, 2, 10}, {18, 15, 2, 10}, {0, 8, 1, 9}};

// In the order of the panel builders.
const RobotPanel kRobots[] = {
    {"Spider8DOF", Body::Spider, kNoWalker, kSpider8, int(std::size(kSpider8))},
    {"Spider18DOF", Body::Spider, kNoWalker, kSpider18, int(std::size(kSpider18))},
    {"Manipulator5DOF", Body::None, kNoWalker, kManipulator5, int(std::size(kManipulator5))},
    {"Manipulator6DOF", Body::None, kNoWalker, kManipulator6, int(std::size(kManipulator6))},
    {"Robot4DOF", Body::Walker, kWalker4, kRobot4, int(std::size(kRobot4))},
    {"Robot10DOF", Body::Walker, kWalker10, kRobot10, int(std::size(kRobot10))},
    {"Robot17DOF", Body::None, kNoWalker, kRobot17, int(std::size(kRobot17))},
    {"Robot19DOF", Body::None, kNoWalker, kRobot19, int(std::size(kRobot19))},
};

// The outer and inner styles pair up through nestInnerBox; the spider body and the walker top
// share the same fill.
const char kSpiderBodyStyle[] = "*{background-color: rgb(85, 170, 255);"
                                "                                  border-radius:15px;}";
const char kSpiderInnerStyle[] = "*{background-color: rgb(0, 200, 255);"
                                 "                                  border-radius:15px;}";
const char kWalkerBarStyle[] = "*{background-color: rgb(120, 120, 120);"
                               "                                    border-radius:1px;}";
const char kWalkerTopStyle[] = "*{background-color: rgb(85, 170, 255);"
                               "                                    border-radius:10px;}";
const char kWalkerInnerStyle[] = "*{background-color: rgb(0, 200, 255);"
                                 "                                    border-radius:5px;}";

void addAt(QGridLayout *grid, QWidget *widget, const Cell &cell)
{
    grid->addWidget(widget, cell.row, cell.column, cell.rows, cell.columns);
}

// An outer box filled by an inner box through a grid layout of its own.
void nestInnerBox(QGroupBox *outer, QGroupBox *inner, const char *innerStyle)
{
    // setLayout hands the layout to outer and reparents inner into it, so both are freed with
    // outer.
    auto *layout = new QGridLayout;
    layout->addWidget(inner);
    outer->setLayout(layout);
    inner->setStyleSheet(QString::fromLatin1(innerStyle));
}

} // namespace

// robot is an index into kRobots, 0 to 7, as the builders below pass it. Once the grid is set on
// ui->Servowidget, the grid and every box placed in it belong to that widget.
void Widget::buildRobotPanel(int robot)
{
    const RobotPanel &panel = kRobots[robot];
    auto *grid = new QGridLayout;

    // The spider boxes are made now but placed only after the joints, so the body is the last item
    // added to the grid.
    QGroupBox *spiderBody = nullptr;
    QGroupBox *spiderInner = nullptr;
    if (panel.body == Body::Spider) {
        spiderBody = new QGroupBox;
        spiderInner = new QGroupBox;
    } else if (panel.body == Body::Walker) {
        // The gap is the first grid item; its border is removed so that it only takes up space.
        auto *gap = new QGroupBox;
        addAt(grid, gap, panel.walker.gap);
        gap->setStyleSheet(QStringLiteral("border:none"));
    }

    // Every tile is linked, shown or not; only an explicit "true" shows it.
    for (int n = 1; n <= 32; ++n) {
        Servo *tile = createPanelTile(n);
        linkTileCommands(tile);
        // A missing or empty flag hides the tile here, unlike on the default panel.
        if (kalovan::shownOnRobotPanel(settings->value(kalovan::channelFlagKey(n)).toString())) {
            // inUse[n - 1] holds 1 for a shown channel n and 0 for a hidden one.
            inUse[n - 1] = 1;
        } else {
            inUse[n - 1] = 0;
            tile->hide();
        }
    }

    // A joint whose key names no existing channel stays off the panel.
    for (int j = 1; j <= panel.jointCount; ++j) {
        // Example: joint 3 of Spider8DOF reads the key "Spider8DOF3"; the text "12" puts tile 12
        // in cell {7, 2, 2, 1}, coloured 100, 200, 100.
        const QString key = QLatin1String(panel.keyPrefix) + QString::number(j);
        const int channel = kalovan::jointChannel(settings->value(key).toString());
        if (channel == 0)
            continue;
        const Joint &joint = panel.joints[j - 1];
        // channel is 1 to 32 here, so channel - 1 is 0 to 31, the same range the tile loop above
        // covers.
        Servo *tile = servo[channel - 1];
        // The joint colour replaces the group colour the tile's frame was given when it was built.
        tile->Set_Style(joint.r, joint.g, joint.b);
        // A channel named by two joints (a hand-edited file) takes the later
        // joint's cell only, instead of two layout items for one tile.
        grid->removeWidget(tile);
        addAt(grid, tile, joint.cell);
    }

    // The grid is set on ui->Servowidget in every branch; the spider adds its body before that
    // call, and the walker adds its boxes after it.
    switch (panel.body) {
    case Body::Spider:
        addAt(grid, spiderBody, {1, 9, 8, 20});
        ui->Servowidget->setLayout(grid);
        spiderBody->setStyleSheet(QString::fromLatin1(kSpiderBodyStyle));
        nestInnerBox(spiderBody, spiderInner, kSpiderInnerStyle);
        break;
    case Body::Walker: {
        auto *top = new QGroupBox;
        auto *inner = new QGroupBox;
        auto *leftBar = new QGroupBox;
        auto *rightBar = new QGroupBox;
        ui->Servowidget->setLayout(grid);
        addAt(grid, leftBar, panel.walker.leftBar);
        leftBar->setStyleSheet(QString::fromLatin1(kWalkerBarStyle));
        addAt(grid, rightBar, panel.walker.rightBar);
        rightBar->setStyleSheet(QString::fromLatin1(kWalkerBarStyle));
        addAt(grid, top, panel.walker.top);
        top->setStyleSheet(QString::fromLatin1(kWalkerTopStyle));
        nestInnerBox(top, inner, kWalkerInnerStyle);
        break;
    }
    case Body::None:
        ui->Servowidget->setLayout(grid);
        break;
    }
}

// Each builder passes its row of kRobots, so reordering that table means changing these numbers.
void Widget::Spider8DOF_Panel()
{
    buildRobotPanel(0);
}

void Widget::Spider18DOF_Panel()
{
    buildRobotPanel(1);
}

void Widget::Manipulator5DOF_Panel()
{
    buildRobotPanel(2);
}

void Widget::Manipulator6DOF_Panel()
{
    buildRobotPanel(3);
}

void Widget::Robot4DOF_Panel()
{
    buildRobotPanel(4);
}

void Widget::Robot10DOF_Panel()
{
    buildRobotPanel(5);
}

void Widget::Robot17DOF_Panel()
{
    buildRobotPanel(6);
}

void Widget::Robot19DOF_Panel()
{
    buildRobotPanel(7);
}
