<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>zel::Strength</name>
    <message>
        <source>Новичок</source>
        <translation>Novice</translation>
    </message>
    <message>
        <source>Любитель</source>
        <translation>Amateur</translation>
    </message>
    <message>
        <source>Мастер</source>
        <translation>Master</translation>
    </message>
    <message>
        <source>Чемпион</source>
        <translation>Champion</translation>
    </message>
</context>
<context>
    <name>zel::net::text</name>
    <message>
        <source>Ждём соперника…</source>
        <translation>Waiting for the opponent…</translation>
    </message>
    <message>
        <source>Неверный код: соперник не пустил в игру.</source>
        <translation>Wrong code: the opponent did not let you in.</translation>
    </message>
    <message>
        <source>Другая версия сетевой игры: у вас %1, у соперника %2. Сыграть можно только на одинаковых версиях.</source>
        <translation>Another version of network play: yours is %1, the opponent&apos;s %2. Only the same versions can play.</translation>
    </message>
    <message>
        <source>Слишком много неверных кодов с вашего адреса: соперник минуту не примет с него подключений. Попробуйте позже.</source>
        <translation>Too many wrong codes from your address: the opponent takes no connections from it for a minute. Try again later.</translation>
    </message>
    <message>
        <source>Пять неверных кодов за минуту с адреса %1: с него подключения не принимаются минуту. Остальные подключаются как обычно.</source>
        <translation>Five wrong codes in a minute from %1: no connections from it for a minute. Others connect as usual.</translation>
    </message>
    <message>
        <source>К этой игре уже подключился другой игрок.</source>
        <translation>Another player has already joined this game.</translation>
    </message>
    <message>
        <source>Соперник вышел из сетевой игры.</source>
        <translation>The opponent left the network game.</translation>
    </message>
    <message>
        <source>Связь с соперником потеряна: сетевая игра окончена.</source>
        <translation>The connection to the opponent is lost: the network game is over.</translation>
    </message>
    <message>
        <source>Игра на двух компьютерах разошлась: сетевая игра окончена.</source>
        <translation>The game on the two computers went apart: the network game is over.</translation>
    </message>
    <message>
        <source>соперник прислал неразборчивые данные</source>
        <translation>the opponent sent unreadable data</translation>
    </message>
    <message>
        <source>соперник прислал сообщение не к месту</source>
        <translation>the opponent sent a message out of place</translation>
    </message>
    <message>
        <source>соперник сделал ход не в свою очередь</source>
        <translation>the opponent moved out of turn</translation>
    </message>
    <message>
        <source>соперник вытянул число вне 1–5</source>
        <translation>the opponent drew a number outside 1–5</translation>
    </message>
    <message>
        <source>соперник вырвал клетку, на которой нет плитки</source>
        <translation>the opponent ripped a cell without a tile</translation>
    </message>
    <message>
        <source>соперник сверил не тот ход</source>
        <translation>the opponent checked the wrong turn</translation>
    </message>
    <message>
        <source>соперник счёл наши данные неверными</source>
        <translation>the opponent found our data wrong</translation>
    </message>
    <message>
        <source>Ошибка сетевой игры: %1. Сетевая игра окончена.</source>
        <translation>Network game error: %1. The network game is over.</translation>
    </message>
    <message>
        <source>Не понимаю адрес «%1»: нужен компьютер, компьютер:порт или [IPv6-адрес]:порт.</source>
        <translation>Cannot read the address “%1”: give computer, computer:port or [IPv6 address]:port.</translation>
    </message>
    <message>
        <source>Код — это шесть цифр.</source>
        <translation>The code is six digits.</translation>
    </message>
    <message>
        <source>Компьютер «%1» не найден.</source>
        <translation>Computer “%1” not found.</translation>
    </message>
    <message>
        <source>«%1» отказал в подключении к порту %2. Скорее всего, между компьютерами роутер или брандмауэр, который не пропускает этот порт, или игра там ещё не создана. Проверьте адрес и порт в окне соперника. Если соперник за роутером, пусть он перенаправит на роутере порт %2 (TCP) на свой компьютер — или создайте игру вы, а он подключится к вам.</source>
        <translation>“%1” refused the connection to port %2. Most likely a router or firewall between the computers blocks this port, or the game is not hosted there yet. Check the address and port in the opponent&apos;s window. If the opponent is behind a router, let him forward port %2 (TCP) on it to his computer — or host the game yourself and let him join you.</translation>
    </message>
    <message>
        <source>Нет пути к «%1»: роутер или брандмауэр между компьютерами не пропускает подключение к порту %2. Проверьте адрес в окне соперника. Если соперник за роутером, пусть он перенаправит на роутере порт %2 (TCP) на свой компьютер — или создайте игру вы, а он подключится к вам.</source>
        <translation>No route to “%1”: a router or firewall between the computers blocks the connection to port %2. Check the address in the opponent&apos;s window. If the opponent is behind a router, let him forward port %2 (TCP) on it to his computer — or host the game yourself and let him join you.</translation>
    </message>
    <message>
        <source>Компьютер «%1» не отвечает.</source>
        <translation>Computer “%1” does not answer.</translation>
    </message>
    <message>
        <source>Не удалось подключиться к «%1».</source>
        <translation>Could not connect to “%1”.</translation>
    </message>
    <message>
        <source>Подключаемся…</source>
        <translation>Connecting…</translation>
    </message>
    <message>
        <source>Компьютер «%1» не ответил как сетевая игра.</source>
        <translation>Computer “%1” did not answer as a network game.</translation>
    </message>
    <message>
        <source>Не удалось открыть порт %1 (%2).</source>
        <translation>Could not open port %1 (%2).</translation>
    </message>
    <message>
        <source>Поиск игр в локальной сети недоступен: служба Avahi не запущена. Адрес можно ввести вручную.</source>
        <translation>Finding games on the local network is not available: the Avahi service is not running. You can type the address.</translation>
    </message>
    <message>
        <source>%1 на %2</source>
        <translation>%1 on %2</translation>
    </message>
    <message>
        <source>ХОДИТ</source>
        <translation>MOVES</translation>
    </message>
    <message>
        <source>Ходит соперник</source>
        <translation>Opponent&apos;s turn</translation>
    </message>
    <message>
        <source>Не понимаю адрес сервера «%1»: нужен mqtts://сервер[:порт] или, для сервера без шифрования, mqtt://сервер[:порт].</source>
        <translation>Cannot read the server address “%1”: it must be mqtts://server[:port] or, for a server without encryption, mqtt://server[:port].</translation>
    </message>
    <message>
        <source>Не удалось подключиться к серверу %1: он не найден, недоступен или не принимает подключения.</source>
        <translation>Could not connect to the server %1: it was not found, cannot be reached or does not accept connections.</translation>
    </message>
    <message>
        <source>Защищённое соединение с сервером %1 не установлено: его сертификат не подтверждён. Сетевая игра через него невозможна.</source>
        <translation>No secure connection to the server %1: its certificate could not be verified. Network play through it is not possible.</translation>
    </message>
    <message>
        <source>Сервер %1 отказал в подключении.</source>
        <translation>The server %1 refused the connection.</translation>
    </message>
    <message>
        <source>Сервер %1 ответил непонятно: похоже, это не сервер MQTT.</source>
        <translation>The server %1 gave an answer that makes no sense: it does not seem to be an MQTT server.</translation>
    </message>
    <message>
        <source>Сервер %1 не отвечает.</source>
        <translation>The server %1 does not answer.</translation>
    </message>
    <message>
        <source>Связь с сервером %1 прервалась.</source>
        <translation>The connection to the server %1 was lost.</translation>
    </message>
</context>
<context>
    <name>zel::snd</name>
    <message>
        <source>файла нет</source>
        <translation>the file is missing</translation>
    </message>
    <message>
        <source>это папка, а не файл</source>
        <translation>it is a folder, not a file</translation>
    </message>
    <message>
        <source>не обычный файл</source>
        <translation>not a regular file</translation>
    </message>
    <message>
        <source>слишком большой</source>
        <translation>too large</translation>
    </message>
    <message>
        <source>нет доступа</source>
        <translation>access denied</translation>
    </message>
    <message>
        <source>ошибка чтения файла</source>
        <translation>read error</translation>
    </message>
    <message>
        <source>дорожка обрывается посреди события</source>
        <translation>a track breaks off in the middle of an event</translation>
    </message>
    <message>
        <source>неверная длина события</source>
        <translation>wrong event length</translation>
    </message>
    <message>
        <source>событие без байта состояния</source>
        <translation>an event without a status byte</translation>
    </message>
    <message>
        <source>неверная длина метасобытия</source>
        <translation>wrong meta event length</translation>
    </message>
    <message>
        <source>нулевой темп</source>
        <translation>zero tempo</translation>
    </message>
    <message>
        <source>неизвестное системное событие</source>
        <translation>unknown system event</translation>
    </message>
    <message>
        <source>у дорожки нет конца</source>
        <translation>a track has no end</translation>
    </message>
    <message>
        <source>это не стандартный MIDI-файл</source>
        <translation>not a standard MIDI file</translation>
    </message>
    <message>
        <source>заголовок MIDI-файла повреждён</source>
        <translation>the MIDI file header is damaged</translation>
    </message>
    <message>
        <source>формат MIDI-файла %1 не поддерживается</source>
        <translation>MIDI file format %1 is not supported</translation>
    </message>
    <message>
        <source>в MIDI-файле нет дорожек</source>
        <translation>the MIDI file has no tracks</translation>
    </message>
    <message>
        <source>в MIDI-файле больше 128 дорожек</source>
        <translation>the MIDI file has more than 128 tracks</translation>
    </message>
    <message>
        <source>время в кадрах SMPTE не поддерживается</source>
        <translation>SMPTE frame time is not supported</translation>
    </message>
    <message>
        <source>в MIDI-файле нулевое деление четверти</source>
        <translation>the MIDI file has a zero quarter-note division</translation>
    </message>
    <message>
        <source>MIDI-файл обрывается: не хватает дорожек</source>
        <translation>the MIDI file breaks off: tracks are missing</translation>
    </message>
    <message>
        <source>дорожка MIDI-файла обрывается</source>
        <translation>a track of the MIDI file breaks off</translation>
    </message>
    <message>
        <source>MIDI-файл повреждён: неверное имя блока</source>
        <translation>the MIDI file is damaged: wrong chunk name</translation>
    </message>
    <message>
        <source>не найден ни один звуковой шрифт General MIDI (SoundFont)</source>
        <translation>no General MIDI sound font (SoundFont) found</translation>
    </message>
    <message>
        <source>звуковой шрифт «%1» не загружается</source>
        <translation>the sound font “%1” does not load</translation>
    </message>
    <message>
        <source>звуковая система SDL не запускается: %1</source>
        <translation>the SDL sound system does not start: %1</translation>
    </message>
    <message>
        <source>звуковое устройство не открывается (драйвер «%1»): %2</source>
        <translation>the sound device does not open (driver “%1”): %2</translation>
    </message>
    <message>
        <source>нет</source>
        <translation>none</translation>
    </message>
    <message>
        <source>Не удалось открыть звуковой файл «%1»: %2.</source>
        <translation>Could not open the sound file “%1”: %2.</translation>
    </message>
    <message>
        <source>это не звук в формате WAV или файл повреждён (%1)</source>
        <translation>not a WAV sound, or the file is damaged (%1)</translation>
    </message>
    <message>
        <source>файл повреждён: звука в нём меньше, чем сказано в его заголовке</source>
        <translation>the file is damaged: it holds less sound than its header says</translation>
    </message>
    <message>
        <source>zelvary: %1; игра идёт без звука</source>
        <translation>zelvary: %1; the game goes on without sound</translation>
    </message>
</context>
<context>
    <name>zel::view::FieldInput</name>
    <message>
        <source>Бьет вверх</source>
        <translation>Hits up</translation>
    </message>
    <message>
        <source>Бьет вниз</source>
        <translation>Hits down</translation>
    </message>
    <message>
        <source>Бьет влево</source>
        <translation>Hits left</translation>
    </message>
    <message>
        <source>Бьет вправо</source>
        <translation>Hits right</translation>
    </message>
    <message>
        <source>С такими аккуратнее</source>
        <translation>Careful with these</translation>
    </message>
    <message>
        <source>Это Ваша муха</source>
        <translation>This is your fly</translation>
    </message>
    <message>
        <source>Муха оппонента</source>
        <translation>Opponent&apos;s fly</translation>
    </message>
    <message>
        <source>Это Ваш таракан</source>
        <translation>This is your roach</translation>
    </message>
    <message>
        <source>Таракан оппонента</source>
        <translation>Opponent&apos;s roach</translation>
    </message>
    <message>
        <source>Здесь уже пусто</source>
        <translation>Nothing left here</translation>
    </message>
    <message>
        <source>Ролик - верт.</source>
        <translation>Wheel: vert.</translation>
    </message>
    <message>
        <source>Ролик - гориз.</source>
        <translation>Wheel: horiz.</translation>
    </message>
    <message>
        <source>А теперь покрутите</source>
        <translation>Now turn it</translation>
    </message>
    <message>
        <source>Это бесполезно</source>
        <translation>That&apos;s useless</translation>
    </message>
    <message>
        <source>А если нажать ролик?</source>
        <translation>Press the wheel?</translation>
    </message>
</context>
<context>
    <name>zel::view::TFieldImage</name>
    <message>
        <source>Поле</source>
        <translation>Field</translation>
    </message>
    <message>
        <source>Столбец %1, ряд %2</source>
        <translation>Column %1, row %2</translation>
    </message>
</context>
<context>
    <name>zel::win::Constants</name>
    <message>
        <source>Высокое разрешение</source>
        <translation>High resolution</translation>
    </message>
    <message>
        <source>ИГРОК 1</source>
        <translation>PLAYER 1</translation>
    </message>
    <message>
        <source>ИГРОК 2</source>
        <translation>PLAYER 2</translation>
    </message>
    <message>
        <source>Нажмите кнопку &quot;Стоп&quot;, когда успеете</source>
        <translation>Press the &quot;Stop&quot; button when you are ready</translation>
    </message>
    <message>
        <source>Своего убили!</source>
        <translation>You killed your own!</translation>
    </message>
    <message>
        <source>Сетевая игра…</source>
        <translation>Network game…</translation>
    </message>
</context>
<context>
    <name>zel::win::Forms</name>
    <message>
        <source>Зельвары Pro</source>
        <translation>Zelvary Pro</translation>
    </message>
</context>
<context>
    <name>zel::win::NetPlay</name>
    <message>
        <source>не найден модуль сетевой игры (%1)</source>
        <translation>the network play module is not found (%1)</translation>
    </message>
    <message>
        <source>модуль сетевой игры %1 не загружается (%2)</source>
        <translation>the network play module %1 does not load (%2)</translation>
    </message>
    <message>
        <source>файл %1 — не модуль сетевой игры этой программы</source>
        <translation>the file %1 is not this program&apos;s network play module</translation>
    </message>
    <message>
        <source>модуль сетевой игры %1 — версии %2, а игра — версии %3</source>
        <translation>the network play module %1 is version %2, the game version %3</translation>
    </message>
    <message>
        <source>Сетевая игра недоступна: %1.</source>
        <translation>Network play is not available: %1.</translation>
    </message>
</context>
<context>
    <name>zel::win::ResUnit</name>
    <message>
        <source>Вы работаете в разрешении экрана 640x480. Нажмите &quot;OK&quot; для переадаптации главного окна программы</source>
        <translation>Your screen is 640x480. Press &quot;OK&quot; to fit the main window to it</translation>
    </message>
    <message>
        <source>Вы работаете в разрешении экрана большем, чем 640x480. Нажмите &quot;OK&quot; для переадаптации главного окна программы</source>
        <translation>Your screen is larger than 640x480. Press &quot;OK&quot; to fit the main window to it</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
</context>
<context>
    <name>zel::win::Startup</name>
    <message>
        <source>порт — это число от 1 до 65535, а не «%1»</source>
        <translation>the port is a number from 1 to 65535, not “%1”</translation>
    </message>
    <message>
        <source>--code нужен вместе с --host или --join</source>
        <translation>--code goes with --host or --join</translation>
    </message>
    <message>
        <source>zelvary: нет графического дисплея (DISPLAY не задан); игра запускается на рабочем столе</source>
        <translation>zelvary: no graphical display (DISPLAY is not set); the game runs on a desktop</translation>
    </message>
    <message>
        <source>zelvary: не удаётся подключиться к дисплею &quot;%1&quot;; игра запускается на рабочем столе</source>
        <translation>zelvary: cannot connect to display &quot;%1&quot;; the game runs on a desktop</translation>
    </message>
    <message>
        <source>Использование: zelvary [--demo] [--host [ПОРТ] [--code КОД]]
               [--join КОМПЬЮТЕР[:ПОРТ] --code КОД] [--help] [--version]
Зельвары Pro: игра для двоих за одним компьютером или на двух по сети.
Игра запускается без параметров.
  --demo     сразу показать демонстрацию: компьютер играет за обе стороны
  --host [ПОРТ] [--code КОД]
             сразу создать сетевую игру (порт по умолчанию 47122; код из шести
             цифр, если не задан, выбирается сам) и ждать соперника
  --join КОМПЬЮТЕР[:ПОРТ] --code КОД
             сразу подключиться к сетевой игре: имя или адрес компьютера (IPv4,
             IPv6 в [скобках] с портом), код из шести цифр; если подключиться
             не удалось, игра называет причину и завершается с кодом 1
  --help     показать эту справку и выйти
  --version  показать версию и выйти
</source>
        <translation>Usage: zelvary [--demo] [--host [PORT] [--code CODE]]
               [--join HOST[:PORT] --code CODE] [--help] [--version]
Zelvary Pro: a game for two at one computer or at two over a network.
The game starts without options.
  --demo     show the demonstration at once: the computer plays both sides
  --host [PORT] [--code CODE]
             host a network game at once (the port is 47122 by default; the
             code of six digits is chosen when not given) and wait for the opponent
  --join HOST[:PORT] --code CODE
             join a network game at once: the computer&apos;s name or address (IPv4,
             IPv6 in [brackets] with a port), the code of six digits; if joining
             fails, the game says why and exits with code 1
  --help     show this help and exit
  --version  show the version and exit
</translation>
    </message>
</context>
<context>
    <name>zel::win::TComputerSeat</name>
    <message>
        <source>КОМПЬЮТЕР</source>
        <translation>COMPUTER</translation>
    </message>
</context>
<context>
    <name>zel::win::TDemonstration</name>
    <message>
        <source>КОМПЬЮТЕР 1</source>
        <translation>COMPUTER 1</translation>
    </message>
    <message>
        <source>КОМПЬЮТЕР 2</source>
        <translation>COMPUTER 2</translation>
    </message>
</context>
<context>
    <name>zel::win::TForm5</name>
    <message>
        <source>Игра загружается. Подождите, пожалуйста...</source>
        <translation>The game is loading. Please wait...</translation>
    </message>
</context>
<context>
    <name>zel::win::TGauge</name>
    <message>
        <source>%1 из %2</source>
        <translation>%1 of %2</translation>
    </message>
</context>
<context>
    <name>zel::win::THelpForm</name>
    <message>
        <source>Зельвары Pro — правила игры</source>
        <translation>Zelvary Pro — rules of the game</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Нет файла «%1».</source>
        <translation>No file “%1”.</translation>
    </message>
    <message>
        <source>Файл «%1»: %2.</source>
        <translation>File “%1”: %2.</translation>
    </message>
    <message>
        <source>&lt;h2&gt;Правила игры не найдены&lt;/h2&gt;&lt;p&gt;%1&lt;/p&gt;</source>
        <translation>&lt;h2&gt;The rules of the game are not found&lt;/h2&gt;&lt;p&gt;%1&lt;/p&gt;</translation>
    </message>
</context>
<context>
    <name>zel::win::TMainForm</name>
    <message>
        <source>Прокрутка поля</source>
        <translation>Field scrolling</translation>
    </message>
    <message>
        <source>К.О.</source>
        <translation>K.O.</translation>
    </message>
    <message>
        <source>Энергия игроков</source>
        <translation>Players&apos; energy</translation>
    </message>
    <message>
        <source>Строка состояния</source>
        <translation>Status bar</translation>
    </message>
    <message>
        <source>Приступаем к игре!</source>
        <translation>Let&apos;s play!</translation>
    </message>
    <message>
        <source>Энергия %1</source>
        <translation>Energy %1</translation>
    </message>
    <message>
        <source>Нажмите кнопку &quot;Пуск&quot; в соседнем окне</source>
        <translation>Press the &quot;Start&quot; button in the side window</translation>
    </message>
    <message>
        <source>Ходит компьютер</source>
        <translation>Computer&apos;s turn</translation>
    </message>
    <message>
        <source>А может не надо?</source>
        <translation>Are you sure?</translation>
    </message>
    <message>
        <source>Подсказка: </source>
        <translation>Hint: </translation>
    </message>
</context>
<context>
    <name>zel::win::TMainMenu</name>
    <message>
        <source>Главное меню</source>
        <translation>Main menu</translation>
    </message>
    <message>
        <source>&amp;Игра</source>
        <translation>&amp;Game</translation>
    </message>
    <message>
        <source>Новая</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Демонстрация</source>
        <translation>Demonstration</translation>
    </message>
    <message>
        <source>Подсказка</source>
        <translation>Hint</translation>
    </message>
    <message>
        <source>Отменить ход</source>
        <translation>Undo turn</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Разрешение</source>
        <translation>Resolution</translation>
    </message>
    <message>
        <source>Больше</source>
        <translation>Larger</translation>
    </message>
    <message>
        <source>&amp;Опции</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>Звук</source>
        <translation>Sound</translation>
    </message>
    <message>
        <source>Музыка</source>
        <translation>Music</translation>
    </message>
    <message>
        <source>Всё поле</source>
        <translation>Whole field</translation>
    </message>
    <message>
        <source>Против компьютера</source>
        <translation>Against the computer</translation>
    </message>
    <message>
        <source>Сила компьютера</source>
        <translation>Computer strength</translation>
    </message>
    <message>
        <source>&amp;Справка</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>Содержание</source>
        <translation>Contents</translation>
    </message>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
</context>
<context>
    <name>zel::win::TNamesForm</name>
    <message>
        <source>Вы будете играть за тараканов. Введите Ваше имя:</source>
        <translation>You play the roaches. Enter your name:</translation>
    </message>
    <message>
        <source>Вы будете играть за мух. Введите Ваше имя:</source>
        <translation>You play the flies. Enter your name:</translation>
    </message>
    <message>
        <source>Ввод имен игроков</source>
        <translation>Players&apos; names</translation>
    </message>
    <message>
        <source>%1, имя</source>
        <translation>%1, name</translation>
    </message>
    <message>
        <source>Соперник:</source>
        <translation>Opponent:</translation>
    </message>
    <message>
        <source>человек</source>
        <translation>human</translation>
    </message>
    <message>
        <source>компьютер: %1</source>
        <translation>computer: %1</translation>
    </message>
    <message>
        <source>Соперник</source>
        <translation>Opponent</translation>
    </message>
    <message>
        <source>Вы играете за:</source>
        <translation>You play:</translation>
    </message>
    <message>
        <source>тараканов (ходят первыми)</source>
        <translation>roaches (move first)</translation>
    </message>
    <message>
        <source>мух</source>
        <translation>flies</translation>
    </message>
    <message>
        <source>Вы играете за</source>
        <translation>You play</translation>
    </message>
    <message>
        <source>Играть !</source>
        <translation>Play!</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>К другому имени</source>
        <translation>To the other name</translation>
    </message>
    <message>
        <source>За %1 играет компьютер, сила «%2».</source>
        <translation>The computer plays the %1, strength “%2”.</translation>
    </message>
    <message>
        <source>тараканов</source>
        <translation>roaches</translation>
    </message>
    <message>
        <source>За %1 играет %2.</source>
        <translation>The %2 plays the %1.</translation>
    </message>
    <message>
        <source>КОМПЬЮТЕР</source>
        <translation>COMPUTER</translation>
    </message>
    <message>
        <source>игрок по сети</source>
        <translation>network player</translation>
    </message>
</context>
<context>
    <name>zel::win::TUndo</name>
    <message>
        <source>Ход отменён</source>
        <translation>Turn undone</translation>
    </message>
</context>
<context>
    <name>zel::win::TXForm</name>
    <message>
        <source>Панель хода</source>
        <translation>Turn panel</translation>
    </message>
    <message>
        <source>Осталось вырвать</source>
        <translation>Rips left</translation>
    </message>
    <message>
        <source>Ходят тараканы</source>
        <translation>Roaches move</translation>
    </message>
    <message>
        <source>Ходят мухи</source>
        <translation>Flies move</translation>
    </message>
    <message>
        <source>ПУСК</source>
        <translation>START</translation>
    </message>
    <message>
        <source>СТОП</source>
        <translation>STOP</translation>
    </message>
</context>
<context>
    <name>zel::win::TfmAbout</name>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <source>ИГРА &quot;ЗЕЛЬВАРЫ Pro&quot;</source>
        <translation>THE GAME &quot;ZELVARY Pro&quot;</translation>
    </message>
    <message>
        <source>Приветствует Вас !</source>
        <translation>Welcomes you!</translation>
    </message>
    <message>
        <source>Зельвары... Я уже писал такую программу. Версия Pro является</source>
        <translation>Zelvary... I wrote such a program before. The Pro version</translation>
    </message>
    <message>
        <source>скорее PROдолжением, чем усовершенствованием того, что уже</source>
        <translation>PROlongs rather than improves what there once</translation>
    </message>
    <message>
        <source>когда-то было. Правила игры (см. файл справки) аналогичны,</source>
        <translation>was. The rules (see the help file) are similar</translation>
    </message>
    <message>
        <source>но отличаются. Игра на 2 игроков. Попробуйте уничтожить всех</source>
        <translation>but differ. A game for 2 players. Try to destroy all</translation>
    </message>
    <message>
        <source>насекомых противника !</source>
        <translation>of the opponent&apos;s insects!</translation>
    </message>
    <message>
        <source>Играть !</source>
        <translation>Play!</translation>
    </message>
    <message>
        <source>Автор: команда Зельвары Pro, 2026</source>
        <translation>By the Zelvary Pro team, 2026</translation>
    </message>
    <message>
        <source>Отзывы - в файле справки</source>
        <translation>Feedback: see the help file</translation>
    </message>
</context>
<context>
    <name>zel::win::TfmAnno</name>
    <message>
        <source>Передача хода</source>
        <translation>Handover</translation>
    </message>
    <message>
        <source>ВАШ ХОД</source>
        <translation>YOUR TURN</translation>
    </message>
</context>
<context>
    <name>zel::win::TfmExit</name>
    <message>
        <source>Выход из программы</source>
        <translation>Exit the program</translation>
    </message>
    <message>
        <source>Вы действительно хотите выйти ?</source>
        <translation>Do you really want to quit?</translation>
    </message>
    <message>
        <source>&amp;Нет</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>&amp;Да</source>
        <translation>&amp;Yes</translation>
    </message>
</context>
<context>
    <name>zel::win::TfmNet</name>
    <message>
        <source>Ваше &amp;имя:</source>
        <translation>Your &amp;name:</translation>
    </message>
    <message>
        <source>&amp;Порт:</source>
        <translation>&amp;Port:</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Игры в локальной сети</source>
        <translation>Games on the local network</translation>
    </message>
    <message>
        <source>&amp;Адрес:</source>
        <translation>&amp;Address:</translation>
    </message>
    <message>
        <source>&amp;Код:</source>
        <translation>&amp;Code:</translation>
    </message>
    <message>
        <source>Игры в локальной сети:</source>
        <translation>Games on the local network:</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Адреса этого компьютера: %1
Порт: %2
Код для соперника: %3</source>
        <translation>This computer&apos;s addresses: %1
Port: %2
Code for the opponent: %3</translation>
    </message>
    <message>
        <source>Сетевая игра</source>
        <translation>Network game</translation>
    </message>
    <message>
        <source>Создать игру</source>
        <translation>Host game</translation>
    </message>
    <message>
        <source>Подключиться</source>
        <translation>Join</translation>
    </message>
</context>
<context>
    <name>zel::win::TfmRestart</name>
    <message>
        <source>Вы уверены?</source>
        <translation>Are you sure?</translation>
    </message>
    <message>
        <source>Вы действительно хотите начать новую игру?</source>
        <translation>Do you really want to start a new game?</translation>
    </message>
    <message>
        <source>Да</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Нет</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>zel::win::TfmWinner</name>
    <message>
        <source>&amp;Еще раз</source>
        <translation>&amp;Again</translation>
    </message>
    <message>
        <source>&amp;Выход</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>ВЫ ПОБЕДИЛИ !</source>
        <translation>YOU WON!</translation>
    </message>
    <message>
        <source>ВЕЛИКОЛЕПНО !</source>
        <translation>MAGNIFICENT!</translation>
    </message>
    <message>
        <source>ВЫ СЫГРАЛИ В НИЧЬЮ !</source>
        <translation>IT&apos;S A DRAW!</translation>
    </message>
    <message>
        <source>Победа !!!</source>
        <translation>Victory!!!</translation>
    </message>
    <message>
        <source>ПРИМИТЕ ПОЗДРАВЛЕНИЯ</source>
        <translation>CONGRATULATIONS</translation>
    </message>
    <message>
        <source>ОТ АВТОРА ЭТОЙ ПРОГРАММЫ,</source>
        <translation>FROM THE AUTHOR OF THIS GAME,</translation>
    </message>
    <message>
        <source>СВОИХ ВЫЖИВШИХ НАСЕКОМЫХ,</source>
        <translation>YOUR SURVIVING INSECTS,</translation>
    </message>
    <message>
        <source>И НАСЕКОМОЯДНЫХ ПТИЦ !!!</source>
        <translation>AND INSECT-EATING BIRDS!!!</translation>
    </message>
    <message>
        <source>Поражение</source>
        <translation>Defeat</translation>
    </message>
    <message>
        <source>ПОБЕДИЛ !</source>
        <translation>WON!</translation>
    </message>
    <message>
        <source>А ВЫ ПРОИГРАЛИ.</source>
        <translation>AND YOU LOST.</translation>
    </message>
    <message>
        <source>НЕ ОГОРЧАЙТЕСЬ: ВАШИ</source>
        <translation>DON&apos;T BE SAD: YOUR</translation>
    </message>
    <message>
        <source>ВЫЖИВШИЕ НАСЕКОМЫЕ</source>
        <translation>SURVIVING INSECTS</translation>
    </message>
    <message>
        <source>ЖДУТ РЕВАНША !!!</source>
        <translation>AWAIT A REMATCH!!!</translation>
    </message>
</context>
<context>
    <name>zel::win::TurnSummary</name>
    <message numerus="yes">
        <source>%n плитка</source>
        <translation>
            <numerusform>%n tile</numerusform>
            <numerusform>%n tiles</numerusform>
        </translation>
    </message>
    <message>
        <source>Компьютер: %1 — %2; энергия тараканов %3, мух %4.</source>
        <translation>Computer: %1 — %2; roaches&apos; energy %3, flies&apos; %4.</translation>
    </message>
    <message numerus="yes">
        <source>%n рывок</source>
        <translation>
            <numerusform>%n rip</numerusform>
            <numerusform>%n rips</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n таракан</source>
        <translation>
            <numerusform>%n roach</numerusform>
            <numerusform>%n roaches</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n муха</source>
        <translation>
            <numerusform>%n fly</numerusform>
            <numerusform>%n flies</numerusform>
        </translation>
    </message>
</context>
</TS>
