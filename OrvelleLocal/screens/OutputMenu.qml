import QtQuick
import QtQuick.Controls
import OrvelleLocal.Screens

// The player's output menu: this computer's sound outputs, then the TVs and media players found
// on the network as they answer. Choosing an output of this computer takes a cast lesson back.
FitMenu {
    id: outputMenu
    objectName: "outputMenu"
    required property PlayerViewModel vm
    function indexOf(item) {
        for (let i = 0; i < count; ++i)
            if (itemAt(i) === item)
                return i
        return count
    }
    MenuHeading { text: qsTr("This computer") }
    Instantiator {
        model: outputMenu.vm.soundOutputs
        delegate: MenuItem {
            required property var modelData
            text: modelData.label
            checkable: true
            checked: modelData.chosen
            // Made after the menu, a screen reader would neither see nor press it without these.
            Accessible.role: Accessible.MenuItem
            Accessible.name: text
            Accessible.onPressAction: triggered()
            icon.source: "image://icon/speaker/" + Theme.night.ink
            onTriggered: outputMenu.vm.chooseSoundOutput(modelData.name)
        }
        onObjectAdded: (index, object) => outputMenu.insertItem(1 + index, object)
        onObjectRemoved: (index, object) => outputMenu.removeItem(object)
    }
    MenuSeparator {}
    MenuHeading { id: networkHeading; text: qsTr("On the network") }
    Instantiator {
        model: outputMenu.vm.renderers
        delegate: MenuItem {
            required property var modelData
            text: modelData.name
            checkable: true
            checked: modelData.chosen
            Accessible.role: Accessible.MenuItem
            Accessible.name: text
            Accessible.onPressAction: triggered()
            icon.source: "image://icon/tv/" + Theme.night.ink
            onTriggered: outputMenu.vm.castTo(modelData.id)
        }
        onObjectAdded: (index, object) => outputMenu.insertItem(outputMenu.indexOf(networkHeading) + 1 + index, object)
        onObjectRemoved: (index, object) => outputMenu.removeItem(object)
    }
    // "Looking for TVs…", then "No TV or media player answered" if none did; nothing once one did.
    Instantiator {
        model: outputMenu.vm.lookingText.length > 0 ? [outputMenu.vm.lookingText] : []
        delegate: MenuHeading {
            required property string modelData
            objectName: "lookingText"
            text: modelData
            dim: true
        }
        onObjectAdded: (index, object) => outputMenu.insertItem(outputMenu.count, object)
        onObjectRemoved: (index, object) => outputMenu.removeItem(object)
    }

    component MenuHeading: TextLabel {
        property bool dim: false
        leftPadding: 14
        rightPadding: 14
        topPadding: 8
        bottomPadding: 4
        // The menu keeps the player's dark colours on a light desktop too.
        color: dim ? Theme.night.inkDim : Theme.night.inkFaint
        font.pixelSize: Theme.small
        font.weight: dim ? Font.Normal : Font.DemiBold
    }
}
