import QtQuick
import QtQuick.Controls

// A label as the screens use it: read by a screen reader only while it shows. Qt keeps the texts
// of a hidden page or bar in the accessibility tree, merely marked invisible.
Label {
    Accessible.ignored: !visible
}
