/*
 * Fills in the two rows that TForm1's click handlers pass to RunCipherCommand, each with a pointer
 * to member, so the dialog is looked up on the form when a command runs.
 */
#include "app/cipher_commands.h"

#include "app/Unit1.h"

// The texts are UTF-8; users and stored files know them as they stand.
const TCipherCommand kEncryptCommand{
    &TForm1::OpenDialog1,
    "Файл не выбран !",
    "Введите число шифруемых символов!",
    "Число шифруемых символов должно быть от 1 до 127!",
    "шифровынный текст.txt",
    tarvilon::TCipherDirection::cdEncrypt,
    "шифрование выполненно успешно!",
};

// The initialisers go by position; swapping two texts would still compile.
const TCipherCommand kDecryptCommand{
    &TForm1::OpenDialog2,
    "Файл (шифр.) не выбран !",
    "Введите число дешифруемых символов!",
    "Число дешифруемых символов должно быть от 1 до 127!",
    "дешифровынный текст.txt",
    tarvilon::TCipherDirection::cdDecrypt,
    "дешифрование выполненно успешно!",
};
