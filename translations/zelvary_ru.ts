<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru" sourcelanguage="ru">
<context>
    <name>zel::win::TurnSummary</name>
    <message numerus="yes">
        <source>%n плитка</source>
        <translation>
            <numerusform>%n плитка</numerusform>
            <numerusform>%n плитки</numerusform>
            <numerusform>%n плиток</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n таракан</source>
        <translation>
            <numerusform>%n таракан</numerusform>
            <numerusform>%n таракана</numerusform>
            <numerusform>%n тараканов</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n муха</source>
        <translation>
            <numerusform>%n муха</numerusform>
            <numerusform>%n мухи</numerusform>
            <numerusform>%n мух</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n рывок</source>
        <translation>
            <numerusform>%n рывок</numerusform>
            <numerusform>%n рывка</numerusform>
            <numerusform>%n рывков</numerusform>
        </translation>
    </message>
</context>
</TS>
