// The pupil's side of the class: joins with the class's code and a first
// name, then tosses. The token the class gives is kept in this browser, so
// that a reload comes back as the same pupil without asking the name again.
// Names and every text from the class are shown with textContent: as text,
// never as markup.
'use strict';

(function () {
    const words = JSON.parse(document.getElementById('words').textContent);
    const $ = (id) => document.getElementById(id);
    const storeKey = 'virolo-class';
    const joinForm = $('join');
    const play = $('play');

    let socket = null;
    let joined = false;
    let finished = false;
    let wanted = null; // the join to send once connected
    let retryMs = 1000;
    let mode = 'virtual';

    function saved() {
        try {
            return JSON.parse(localStorage.getItem(storeKey)) || {};
        } catch (e) {
            return {};
        }
    }

    function keep(entry) {
        try {
            localStorage.setItem(storeKey, JSON.stringify(entry));
        } catch (e) {
            // Private browsing may refuse storage: the pupil then types their name again after a reload.
        }
    }

    function say(text) {
        $('status').textContent = text;
    }

    function sideWord(side) {
        return side === 'Face' ? words.Face : words.Pile;
    }

    function showCounts(message) {
        $('tosses').textContent = message.tosses.toLocaleString(document.documentElement.lang);
        $('faces').textContent = message.faces.toLocaleString(document.documentElement.lang);
        $('rights').textContent = message.rights.toLocaleString(document.documentElement.lang);
        $('share').textContent = message.tosses > 0
            ? (message.faces / message.tosses).toLocaleString(document.documentElement.lang,
                { style: 'percent', minimumFractionDigits: 1, maximumFractionDigits: 1 })
            : '–';
    }

    function showMode(newMode) {
        mode = newMode;
        $('toss').hidden = mode === 'real';
        $('real').hidden = mode !== 'real';
    }

    function askToJoin(hint) {
        joined = false;
        play.hidden = true;
        joinForm.hidden = false;
        $('joinHint').textContent = hint || words.PageInvite;
        ($('code').value ? $('name') : $('code')).focus();
    }

    function welcome(message) {
        const before = saved();
        keep({ code: wanted ? wanted.code : before.code, token: message.token, name: message.name });
        const first = !joined;
        joined = true;
        wanted = null;
        joinForm.hidden = true;
        play.hidden = false;
        $('hello').textContent = words.PageBienvenue.replace('%1', message.name);
        showMode(message.mode);
        showCounts(message);
        say('');
        if (first)
            (mode === 'real' ? document.querySelector('#real button') : $('toss')).focus();
    }

    function result(message) {
        showCounts(message);
        const verdict = message.right ? words.PageBravo : words.PagePerdu;
        $('last').textContent = words.PageResultat.replace('%1', sideWord(message.side)).replace('%2', verdict);
        say('');
    }

    function refused(message) {
        const text = words['Erreur.' + message.reason] || message.text;
        if (message.reason === 'code' || message.reason === 'name' || message.reason === 'full') {
            wanted = null;
            if (message.reason !== 'full')
                keep({ code: saved().code, name: saved().name });
            askToJoin(text);
        } else if (message.reason === 'removed') {
            finished = true;
            keep({});
            play.hidden = true;
            joinForm.hidden = true;
        }
        say(text);
    }

    function connect() {
        say(words.PageConnexion);
        socket = new WebSocket((location.protocol === 'https:' ? 'wss://' : 'ws://') + location.host + '/ws');
        socket.onopen = () => {
            retryMs = 1000;
            const entry = saved();
            if (wanted)
                socket.send(JSON.stringify(wanted));
            else if (entry.token && entry.code)
                socket.send(JSON.stringify({ type: 'join', code: entry.code, token: entry.token }));
            else
                askToJoin();
            if (!wanted && !entry.token)
                say('');
        };
        socket.onmessage = (event) => {
            let message;
            try {
                message = JSON.parse(event.data);
            } catch (e) {
                return;
            }
            if (message.type === 'welcome')
                welcome(message);
            else if (message.type === 'result')
                result(message);
            else if (message.type === 'error')
                refused(message);
        };
        socket.onclose = (event) => {
            joined = false;
            if (event.reason === 'ended') {
                finished = true;
                play.hidden = true;
                joinForm.hidden = true;
                say(words.PageFinie);
                return;
            }
            if (finished)
                return;
            say(words.PagePerdue);
            setTimeout(connect, retryMs);
            retryMs = Math.min(retryMs * 2, 10000);
        };
    }

    function send(message) {
        if (socket && socket.readyState === WebSocket.OPEN)
            socket.send(JSON.stringify(message));
        else
            say(words.PagePerdue);
    }

    function guess() {
        return document.querySelector('input[name=guess]:checked').value;
    }

    joinForm.addEventListener('submit', (event) => {
        event.preventDefault();
        const code = $('code').value.trim().toUpperCase();
        const name = $('name').value.trim();
        if (!code) {
            say(words['Erreur.code']);
            $('code').focus();
            return;
        }
        if (!name) {
            say(words['Erreur.name']);
            $('name').focus();
            return;
        }
        wanted = { type: 'join', code: code, name: name };
        keep({ code: code, name: name });
        if (socket && socket.readyState === WebSocket.OPEN)
            socket.send(JSON.stringify(wanted));
    });

    $('toss').addEventListener('click', () => send({ type: 'toss', guess: guess() }));
    for (const button of document.querySelectorAll('#real button'))
        button.addEventListener('click', () => send({ type: 'toss', guess: guess(), side: button.dataset.side }));

    const params = new URLSearchParams(location.search);
    const entry = saved();
    const code = params.get('code');
    if (code && entry.code && code.toUpperCase() !== entry.code) {
        keep({ name: entry.name }); // another class: its token is of no use here
    }
    $('code').value = code ? code.toUpperCase() : (saved().code || '');
    $('name').value = saved().name || '';
    joinForm.hidden = !!saved().token;
    connect();
})();
