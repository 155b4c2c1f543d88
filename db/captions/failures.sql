-- Why a change or a file could not be written (section Failure), and the messages of
-- the writes that used to fail without a word.
INSERT INTO SysCaption (LangIndex, SectionName, CaptionName, [Value]) VALUES
  (2, 'Failure', 'DiskFull', 'El disco está lleno. Libere espacio en él y vuelva a intentarlo.'),
  (2, 'Failure', 'ReadOnly', 'El archivo o su carpeta son de solo lectura. Pida permiso de escritura o elija otro lugar.'),
  (2, 'Failure', 'NoPermission', 'No tiene permiso para escribir ahí. Pida permiso de escritura o elija otro lugar.'),
  (2, 'Failure', 'Unknown', 'causa desconocida'),
  (2, 'Failure', 'FileError', 'No se pudo escribir el archivo (%s).'),
  (2, 'Failure', 'Locked', 'Otro programa está escribiendo en la base de datos. Espere a que termine y vuelva a intentarlo.'),
  (2, 'Failure', 'DatabaseReadOnly', 'El archivo de la base de datos o su carpeta son de solo lectura. Pida permiso de escritura y vuelva a intentarlo.'),
  (2, 'Failure', 'IOError', 'No se pudo leer o escribir el archivo de la base de datos (error de disco). Revise el disco y vuelva a intentarlo.'),
  (2, 'Failure', 'Damaged', 'El archivo de la base de datos está dañado. Restaure una copia de seguridad.'),
  (2, 'Failure', 'DatabaseError', 'La base de datos rechazó el cambio (%s).'),
  (2, 'LoginForm', 'UserNameNotSaved', 'No se pudo guardar el nombre de usuario para el próximo inicio de sesión.'),
  (2, 'ReservationSectionForm', 'PeriodTypeNotSaved', 'No se pudo guardar el tipo de fecha para el próximo inicio.'),
  (2, 'MainForm', 'LanguageNotSaved', 'No se pudo guardar el idioma; el programa sigue en el idioma que tenía.'),
  (2, 'AdminSectionForm', 'DepartmentNotDeleted', 'No se pudo eliminar el departamento; se conserva.'),
  (2, 'PermissionSectionForm', 'RoleNotDeleted', 'No se pudo eliminar el rol; se conserva.'),
  (2, 'LookupEditForm', 'LookupNotDeleted', 'No se pudo eliminar la entrada de «%s»; se conserva.'),
  (2, 'TypeEditForm', 'LookupNotSaved', 'No se pudo guardar la entrada de «%s».'),
  (2, 'Failure', 'ListNotRead', 'No se pudieron leer los datos de la base de datos, así que lo que se muestra puede estar vacío o incompleto. Busque de nuevo.'),
  (2, 'Failure', 'ServerLostRead', 'Se perdió la conexión con el servidor de la base de datos. Busque de nuevo: el programa vuelve a conectarse.'),
  (2, 'Failure', 'ServerReadRefused', 'El servidor de la base de datos no pudo responder a la lectura.'),
  (2, 'Failure', 'DatabaseReadError', 'La base de datos no pudo responder a la lectura (%s).');
