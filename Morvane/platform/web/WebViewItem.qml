import QtQuick
import QtWebEngine
import QtWebChannel

// The browser view of one WebView: the channel lives in the isolated world only.
Item {
    id: root

    required property QtObject host
    required property QtObject bridge
    required property var profile
    required property string pageScript
    // Device pixels per CSS pixel of the page, whatever the screen's own ratio.
    property real pixelScale: 1

    WebChannel {
        id: channel
    }

    WebEngineView {
        id: view
        objectName: "view"
        width: root.width * root.pixelScale
        height: root.height * root.pixelScale
        scale: 1 / root.pixelScale
        transformOrigin: Item.TopLeft
        zoomFactor: root.pixelScale
        profile: root.profile
        webChannel: channel
        webChannelWorld: WebEngineScript.ApplicationWorld
        settings.showScrollBars: false
        // The program's own pages reach neither local files nor the network.
        settings.localContentCanAccessFileUrls: false
        settings.localContentCanAccessRemoteUrls: false
        onLoadingChanged: function (info) {
            root.host.loadingChanged(info.status, info.errorCode, info.errorString, info.url);
        }
        // No page dialog is ever shown: alerts pass, confirmations and prompts are declined.
        onJavaScriptDialogRequested: function (request) {
            request.accepted = true;
            if (request.type === JavaScriptDialogRequest.DialogTypeAlert)
                request.dialogAccept();
            else
                request.dialogReject();
        }
        onRenderProcessTerminated: function (status, exitCode) {
            root.host.processEnded();
        }
    }

    function run(script, world, id) {
        view.runJavaScript(script, world, function (result) {
            root.host.scriptStarted(id, result === true);
        });
    }

    function userScript(name, world) {
        let script = WebEngine.script();
        script.name = name;
        script.injectionPoint = WebEngineScript.DocumentCreation;
        script.worldId = world;
        script.runsOnSubFrames = false;
        return script;
    }

    Component.onCompleted: {
        channel.registerObject("bridge", root.bridge);
        let scripts = [];
        if (root.pageScript.length > 0) {
            let page = userScript("page", WebEngineScript.MainWorld);
            page.sourceCode = root.pageScript;
            scripts.push(page);
        }
        let transport = userScript("transport", WebEngineScript.ApplicationWorld);
        transport.sourceUrl = "qrc:/qtwebchannel/qwebchannel.js";
        scripts.push(transport);
        let calls = userScript("calls", WebEngineScript.ApplicationWorld);
        calls.sourceUrl = "qrc:/kestrava/web/CallBridge.js";
        scripts.push(calls);
        view.userScripts.insert(scripts);
    }
}
