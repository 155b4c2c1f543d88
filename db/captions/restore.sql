-- Backup and restore in the main window, and a desk whose hotel was restored elsewhere.
INSERT INTO SysCaption (LangIndex, SectionName, CaptionName, [Value]) VALUES
  (2, 'MainForm', 'BackupFilters', 'Copias de seguridad de Velmora (*.mdb *.bak)|*.mdb;*.bak|Todos los archivos (*)|*'),
  (2, 'MainForm', 'BackupWaiting', 'Otro puesto está escribiendo; la copia de seguridad lo espera (hasta un minuto)...'),
  (2, 'MainForm', 'RestoreDesksOpen', '%1 puesto(s) más tienen el hotel abierto. Cierre el programa en ellos y vuelva a intentarlo.'),
  (2, 'MainForm', 'RestoreDone', 'El hotel se ha restaurado desde %1. El programa se inicia de nuevo ahora con el hotel restaurado.'),
  (2, 'MainForm', 'RestoreKept', 'El hotel que sustituye se guarda como %1.'),
  (2, 'MainForm', 'RestoreNameReset', 'Config.ini vuelve a nombrar BDB.mdb.'),
  (2, 'Failure', 'HotelReplaced', 'El hotel se ha restaurado en otro puesto; hay que reiniciar el programa.');
