// The camera as the host runs it: its stand-in loading the real module, which asks Qt Multimedia
// for the computer's cameras. The build machines have none, so this is the path of a computer
// without a camera; taking pictures is driven through a recording camera in invoice_view_test.

#include "host/plugins/module_proxies.h"

#include <gtest/gtest.h>

namespace {

TEST(CameraModule, LoadsAndFindsNoCameraOnAComputerWithoutOne)
{
    orlix::host::CameraProxy camera(QStringLiteral(ORLIX_CAMERA_MODULE));
    QString error = QStringLiteral("not asked");
    EXPECT_TRUE(camera.cameras(error).isEmpty());
    EXPECT_EQ(error, QString()) << "the module did not load: " << error.toStdString();

    EXPECT_EQ(camera.open(QStringLiteral("/dev/video0"), error), nullptr);
    EXPECT_EQ(error, QStringLiteral("The camera is no longer attached."));
}

} // namespace
